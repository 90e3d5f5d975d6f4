// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shape.h"

#include <QPainter>

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::setBrushColor(const QColor& colour)
{
    m_brushColor = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brushColor);
    painter.setPen(QPen(Qt::black, 0));
    // The outline reaches one pixel past its rectangle's size: width 10 becomes 9, covering
    // columns 0 to 9.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
