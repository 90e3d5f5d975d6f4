// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland/action_block.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class WaylandActionBlock : public QObject, public WindowActionBlock {
public:
    explicit WaylandActionBlock(QWidget* window) : m_window(window) {}

    void windowEvent(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == m_window)
            keepMaximised();
        // The window may be re-created with another QWindow: the one shown is watched.
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle()
            && m_statesWatched.data() != watched)
            watchStates(m_window->windowHandle());
    }

    void release() override {}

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

    // Wayland lets no client undo a minimise, and Qt's own title bar offers
    // one whatever the window's flags: the window is mapped anew at once, and
    // so are its transient windows (the splash), which mutter hides with it
    // and weston places anew.
    void watchStates(QWindow* window)
    {
        m_statesWatched = window;
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized)
                QMetaObject::invokeMethod(this, [this] { mapAnew(); }, Qt::QueuedConnection);
        });
    }

    void mapAnew()
    {
        QList<QWidget*> transients;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowHandle() != nullptr
                && widget->windowHandle()->transientParent() == m_window->windowHandle())
                transients.append(widget);
        m_window->hide();
        // Qt's title bar minimises the QWindow, dropping its maximise, and
        // tells the widget of the other states alone. Until that report
        // comes the QWindow holds the minimise: shown anew so, the window
        // would be minimised at once. Shown restored and maximised only after
        // its first frame, it may take mutter's next configure, still with the
        // restored size, as its maximised one.
        QWindow* window = m_window->windowHandle();
        Qt::WindowStates states = window->windowStates() & ~Qt::WindowMinimized;
        if (m_keptMaximised)
            states |= Qt::WindowMaximized;
        window->setWindowStates(states);
        m_window->show();
        for (QWidget* transient : transients) {
            transient->hide();
            transient->show();
            transient->activateWindow();
        }
    }

    QWidget* m_window;
    bool m_keptMaximised = false;
    QPointer<QWindow> m_statesWatched; // the QWindow whose state changes are seen
};

} // namespace

std::unique_ptr<WindowActionBlock> waylandActionBlock(QWidget* window)
{
    return std::make_unique<WaylandActionBlock>(window);
}
