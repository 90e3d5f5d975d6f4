// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOption>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 100;

// ASCII only: QChar::isDigit would let in fullwidth and other scripts' digits,
// which the reading rule does not read.
bool isAcceptedText(const QString& text, const QLocale& locale)
{
    if (text == locale.decimalPoint())
        return true;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'; });
}

// The line edit's own editing commands. Whatever text such a key carries is
// not typed.
bool isEditingShortcut(const QKeyEvent* event)
{
    static constexpr QKeySequence::StandardKey Editing[] = {
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Deselect, QKeySequence::Delete,
        QKeySequence::Backspace, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
        QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
    };
    return std::any_of(std::begin(Editing), std::end(Editing),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Control characters (Backspace, Escape, Ctrl with a letter) are no text; the
// line edit inserts everything else, with any modifier, including format,
// private-use and non-BMP characters.
bool producesText(const QKeyEvent* event)
{
    const QString text = event->text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() != QChar::Other_Control; });
}

// The line edit asks it about every edit's outcome, whatever brought the edit
// (a key, a paste, a drop, an input method, an assistive tool), and undoes one
// it calls invalid.
class LengthBound : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        return input.size() > SpinEdit::MaxTextLength ? Invalid : Acceptable;
    }
};

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent)
{
    // Numbers only: an input method would bypass the typing filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Keeps the text clear of the arrows, and starts it 1 px nearer the frame
    // than QLineEdit would, so that "10000" fits the 49-px boxes unscrolled.
    setTextMargins(-1, 0, ArrowWidth - 3, 0);
    // A maximum length would cut a long paste; the validator refuses it whole.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthBound(this));
    connect(this, &QLineEdit::inputRejected, this, &SpinEdit::refuseInput);
    setMouseTracking(true);
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repeatTimer, &QTimer::timeout, this, &SpinEdit::repeatStep);
}

WholeNumberText SpinEdit::wholeNumberText() const
{
    return {text().toStdString(), m_minValue};
}

int SpinEdit::value() const
{
    return ReadWholeNumber(wholeNumberText());
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(value));
}

QRect SpinEdit::upArrowRect() const
{
    return arrowRect(Arrow::Up);
}

QRect SpinEdit::downArrowRect() const
{
    return arrowRect(Arrow::Down);
}

QRect SpinEdit::arrowRect(Arrow arrow) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int inner = height() - 2 * frame;
    const int upper = inner / 2;
    const int left = width() - frame - ArrowWidth;
    switch (arrow) {
    case Arrow::Up:
        return QRect(left, frame, ArrowWidth, upper);
    case Arrow::Down:
        return QRect(left, frame + upper, ArrowWidth, inner - upper);
    case Arrow::None:
        break;
    }
    return {};
}

SpinEdit::Arrow SpinEdit::arrowAt(const QPoint& pos) const
{
    if (arrowRect(Arrow::Up).contains(pos))
        return Arrow::Up;
    if (arrowRect(Arrow::Down).contains(pos))
        return Arrow::Down;
    return Arrow::None;
}

void SpinEdit::step(Arrow arrow)
{
    const std::int64_t delta = arrow == Arrow::Up ? m_increment : -std::int64_t{m_increment};
    const std::int64_t next = std::int64_t{value()} + delta;
    // min before max: a range set upside down still yields a number.
    setText(QString::number(std::max<std::int64_t>(std::min<std::int64_t>(next, m_maxValue), m_minValue)));
}

void SpinEdit::clampToRange()
{
    const auto number = TryReadWholeNumber(text().toStdString());
    if (!number)
        return;
    if (*number > m_maxValue)
        setText(QString::number(m_maxValue));
    else if (*number < m_minValue)
        setText(QString::number(m_minValue));
}

void SpinEdit::refuseKey(QKeyEvent* event)
{
    event->accept();
    refuseInput();
}

void SpinEdit::refuseInput()
{
    QApplication::beep();
    emit inputRefused();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(Arrow::Up);
        event->accept();
        return;
    case Qt::Key_Down:
        step(Arrow::Down);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        refuseKey(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste) && !pasteFits(QClipboard::Clipboard, true)) {
        refuseKey(event);
        return;
    }
    if (!isEditingShortcut(event) && producesText(event) && !isAcceptedText(event->text(), locale())) {
        refuseKey(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusInEvent(QFocusEvent* event)
{
    const QScopedValueRollback taking(m_takingFocus, true);
    QLineEdit::focusInEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    cancelPress();
    // Switching to another window or opening a menu does not leave the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        clampToRange();
    QLineEdit::focusOutEvent(event);
}

void SpinEdit::mousePressEvent(QMouseEvent* event)
{
    const Arrow arrow = arrowAt(event->position().toPoint());
    if (arrow == Arrow::None) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    m_buttonsPressedOnArrows |= event->button();
    if (event->button() == Qt::LeftButton)
        pressArrow(arrow);
}

void SpinEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick double click on an arrow is one more step.
    if (arrowAt(event->position().toPoint()) != Arrow::None)
        mousePressEvent(event);
    else
        QLineEdit::mouseDoubleClickEvent(event);
}

void SpinEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressedArrow != Arrow::None) {
        trackPointer(pos);
        event->accept();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(arrowAt(pos) != Arrow::None ? Qt::ArrowCursor : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(event);
}

void SpinEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A press on the arrows never reaches the line edit, nor does its release
    // (a middle release would paste).
    if (!(m_buttonsPressedOnArrows & event->button())) {
        // The middle button pastes the selection where the window system has one.
        if (event->button() == Qt::MiddleButton && rect().contains(event->position().toPoint())
            && QGuiApplication::clipboard()->supportsSelection() && !pasteFits(QClipboard::Selection, false)) {
            event->accept();
            refuseInput();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_buttonsPressedOnArrows &= ~event->button();
    if (event->button() != Qt::LeftButton || m_pressedArrow == Arrow::None)
        return;
    const Arrow arrow = m_pressedArrow;
    const bool onArrow = arrowRect(arrow).contains(event->position().toPoint());
    releaseArrow();
    if (onArrow)
        step(arrow);
}

void SpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The text's menu; the arrow buttons have none.
    if (event->reason() == QContextMenuEvent::Mouse && arrowAt(event->pos()) != Arrow::None) {
        event->accept();
        return;
    }
    QMenu* menu = createStandardContextMenu();
    boundMenuPaste(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// The line edit's own menu, but its Paste is asked first whether the text fits.
void SpinEdit::boundMenuPaste(QMenu& menu)
{
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text().section(u'\t', 0, 0) != pasteText)
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (pasteFits(QClipboard::Clipboard, true))
                paste();
            else
                refuseInput();
        });
    }
}

// Asked before the line edit takes a paste in: refused only afterwards, by
// the validator, the paste would leave the line edit holding an undo step for
// each of its characters.
bool SpinEdit::pasteFits(QClipboard::Mode mode, bool replacesSelection) const
{
    const qsizetype kept = text().size() - (replacesSelection ? selectedText().size() : 0);
    return kept + QGuiApplication::clipboard()->text(mode).size() <= MaxTextLength;
}

void SpinEdit::pressArrow(Arrow arrow)
{
    m_pressedArrow = arrow;
    m_pointerOnPressedArrow = true;
    m_repeatTimer.start(FirstRepeatMs);
    update(arrowRect(arrow));
}

void SpinEdit::releaseArrow()
{
    if (m_pressedArrow == Arrow::None)
        return;
    m_repeatTimer.stop();
    update(arrowRect(m_pressedArrow));
    m_pressedArrow = Arrow::None;
    m_pointerOnPressedArrow = false;
    m_buttonsPressedOnArrows &= ~Qt::LeftButton;
}

// Ends a press whose release will never come: nothing steps any more, not
// even on a later move back over the arrow.
void SpinEdit::cancelPress()
{
    releaseArrow();
    m_buttonsPressedOnArrows = {};
}

// The release can go elsewhere without the box hearing of it: to a popup or a
// modal window that took the mouse, to another grab, or while the window was
// not active. So the press is asked for again, not remembered.
bool SpinEdit::pressStillHeld() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* grabber = QWidget::mouseGrabber();
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) && QApplication::activePopupWidget() == nullptr &&
           (modal == nullptr || modal == window()) && (grabber == nullptr || grabber == this) &&
           isActiveWindow() && hasFocus();
}

void SpinEdit::repeatStep()
{
    if (!pressStillHeld()) {
        cancelPress();
        return;
    }
    if (m_repeatTimer.interval() != RepeatMs)
        m_repeatTimer.setInterval(RepeatMs);
    trackPointer(mapFromGlobal(QCursor::pos(screen())));
    if (m_pointerOnPressedArrow)
        step(m_pressedArrow);
}

void SpinEdit::trackPointer(const QPoint& pos)
{
    const bool onArrow = arrowRect(m_pressedArrow).contains(pos);
    if (onArrow == m_pointerOnPressedArrow)
        return;
    m_pointerOnPressedArrow = onArrow;
    update(arrowRect(m_pressedArrow));
}

void SpinEdit::changeEvent(QEvent* event)
{
    // A disabled box or an inactive window gets no release.
    if ((event->type() == QEvent::EnabledChange && !isEnabled()) ||
        (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        cancelPress();
    QLineEdit::changeEvent(event);
}

void SpinEdit::hideEvent(QHideEvent* event)
{
    cancelPress();
    QLineEdit::hideEvent(event);
}

void SpinEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    drawArrow(painter, Arrow::Up);
    drawArrow(painter, Arrow::Down);
}

void SpinEdit::drawArrow(QPainter& painter, Arrow arrow) const
{
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = arrowRect(arrow);
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    const bool sunken = arrow == m_pressedArrow && m_pointerOnPressedArrow;
    button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);

    QStyleOption indicator = button;
    indicator.rect = button.rect.adjusted(3, 2, -3, -2);
    if (sunken)
        indicator.rect.translate(1, 1);
    style()->drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &indicator, &painter, this);
}
