// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SpUn.h"

#include "app/splash_picture.h"
#include "core/fonts.h"
#include "core/handler_guard.h"
#include "core/window_system.h"
#include "ui/form1.h"

#include "ui_Form2.h"

#include <QMouseEvent>
#include <QPixmap>

// Turns raw mouse events on Label5 into clicks: eventFilter pairs a left press with its release,
// then runs Label5Click through guardHandler. The click has no effect until Form1 exists too.
TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, windowSystem().splashType() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TForm2>())
{
    m_ui->setupUi(this);
    applyFontPixelSizes(this);
    // Waits for the decode startUp began, or decodes here if none was started.
    m_ui->Image1->setPixmap(QPixmap::fromImage(splashPicture()));
    m_ui->Label5->installEventFilter(this);
}

// Defaulted here, where Ui::TForm2 is complete, as unique_ptr's deleter needs.
TForm2::~TForm2() = default;

void TForm2::Label5Click()
{
    if (Form1 == nullptr || Form2 == nullptr)
        return;
    // Enabled first: the main window takes the activation as it is enabled.
    Form1->setInputBlocked(false);
    Form2->setVisible(false);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_ui->Label5)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt delivers a quick second press as a double click, so it sets the flag too.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_leftPressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        // The label still gets the release after a drag off it; one at x = -5 is no click.
        const bool click = m_leftPressed && m_ui->Label5->rect().contains(mouse->position().toPoint());
        m_leftPressed = false;
        if (click)
            guardHandler([this] { Label5Click(); });
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
