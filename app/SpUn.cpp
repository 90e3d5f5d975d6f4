// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SpUn.h"

#include "app/splash_picture.h"
#include "core/application.h"
#include "core/fonts.h"
#include "core/disabled_window.h"
#include "ui/form1.h"

#include "ui_Form2.h"

#include <QMouseEvent>
#include <QPixmap>

TForm2* Form2 = nullptr;

namespace {

// On X11 an ordinary window's type: window managers focus it when it maps, as
// they do not a utility window (mutter, marco, KWin) or a splash screen, and
// the window-system marks keep it off the taskbar. On Windows a tool window
// has no taskbar button of its own.
#ifdef Q_OS_WIN
constexpr Qt::WindowType SplashType = Qt::Tool;
#else
constexpr Qt::WindowType SplashType = Qt::Window;
#endif

} // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, SplashType | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TForm2>())
{
    m_ui->setupUi(this);
    applyFontPixelSizes(this);
    m_ui->Image1->setPixmap(QPixmap::fromImage(splashPicture()));
    m_ui->Label5->installEventFilter(this);
}

TForm2::~TForm2() = default;

void TForm2::Label5Click()
{
    if (Form1 == nullptr || Form2 == nullptr)
        return;
    // Enabled first: a disabled window cannot take the activation.
    Form1->setInputBlocked(false);
    Form2->setVisible(false);
    // Never leave the program without a window: a window manager may have
    // minimised the main window although it withdrew that function.
    bringToFront(Form1);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_ui->Label5)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_leftPressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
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
