// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line whole-number editor with up and down arrow buttons at its right
// end. Typing is filtered, pasting is not; Up, Down and the arrows step the
// value the text reads as; leaving the box pulls a whole number back into range.
// No edit may make the text longer than MaxTextLength: one that would is
// refused whole.
#pragma once

#include "model/whole_number.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTimer>

class QMenu;

class SpinEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    static constexpr int ArrowWidth = 15;
    // The line edit lays its whole text out for every paint, each caret blink
    // too: this many characters keep a paint well within a frame and still
    // hold any number with thousands of leading zeros or blanks.
    static constexpr int MaxTextLength = 4096;

    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return m_minValue; }
    void setMinValue(int minValue) { m_minValue = minValue; }
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int maxValue) { m_maxValue = maxValue; }
    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    // The text and minValue, as the model's reading rule takes them.
    WholeNumberText wholeNumberText() const;
    // What the text reads as, minValue when it reads as nothing.
    int value() const;
    void setValue(int value);
    // One step, as the Up and Down keys take it.
    void stepUp() { step(Arrow::Up); }
    void stepDown() { step(Arrow::Down); }

    QRect upArrowRect() const;
    QRect downArrowRect() const;

    // While the box takes the focus: the line edit's selecting all on entry
    // by Tab is part of the move.
    bool takingFocus() const { return m_takingFocus; }

signals:
    // Emitted with the beep of a refused key or edit.
    void inputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    Arrow arrowAt(const QPoint& pos) const;
    QRect arrowRect(Arrow arrow) const;
    void step(Arrow arrow);
    void clampToRange();
    void refuseKey(QKeyEvent* event);
    void refuseInput();
    bool pasteFits(QClipboard::Mode mode, bool replacesSelection) const;
    void boundMenuPaste(QMenu& menu);
    void pressArrow(Arrow arrow);
    void releaseArrow();
    void cancelPress();
    bool pressStillHeld() const;
    void repeatStep();
    void trackPointer(const QPoint& pos);
    void drawArrow(QPainter& painter, Arrow arrow) const;

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_increment = 1;

    Arrow m_pressedArrow = Arrow::None;
    bool m_pointerOnPressedArrow = false;
    Qt::MouseButtons m_buttonsPressedOnArrows;
    QTimer m_repeatTimer;
    bool m_takingFocus = false;
};
