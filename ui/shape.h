// SPDX-License-Identifier: GPL-3.0-or-later
// A legend swatch: a rectangle filled with one colour inside a black
// 1-pixel outline.
#pragma once

#include <QColor>
#include <QWidget>

class Shape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)

public:
    explicit Shape(QWidget* parent = nullptr);

    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brushColor = Qt::white;
};
