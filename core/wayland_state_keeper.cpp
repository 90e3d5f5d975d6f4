// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland_state_keeper.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class WaylandStateKeeper : public QObject, public WindowFunctionKeeper {
public:
    explicit WaylandStateKeeper(QWidget* window) : m_window(window) {}

    void windowEvent(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == m_window)
            keepMaximised();
        // The window may be re-created with another QWindow: the one shown is watched.
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle()
            && m_statesWatched.data() != watched)
            watchStates(m_window->windowHandle());
    }

    // Wayland tells a client of no minimise and lets none undo it: a window
    // minimised by Qt's own title bar shows again mapped anew.
    void release() override
    {
        if (m_minimisedMeanwhile && !m_window->isMinimized()) {
            m_window->hide();
            m_window->show();
        }
    }

private:
    void keepMaximised()
    {
        if (m_window->isMaximized()) {
            m_keptMaximised = true;
        } else if (m_keptMaximised && !m_window->isMinimized()) {
            QMetaObject::invokeMethod(
                this, [this] { m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized); },
                Qt::QueuedConnection);
        }
    }

    void watchStates(QWindow* window)
    {
        m_statesWatched = window;
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            m_minimisedMeanwhile = m_minimisedMeanwhile || state == Qt::WindowMinimized;
        });
    }

    QWidget* m_window;
    bool m_keptMaximised = false;
    QPointer<QWindow> m_statesWatched; // the QWindow whose state changes are seen
    bool m_minimisedMeanwhile = false;
};

} // namespace

std::unique_ptr<WindowFunctionKeeper> waylandStateKeeper(QWidget* window)
{
    return std::make_unique<WaylandStateKeeper>(window);
}
