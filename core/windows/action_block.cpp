// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windows/action_block.h"

#include <QEvent>
#include <QWidget>

#include <windows.h>

namespace {

class WindowsActionBlock : public QObject, public WindowActionBlock {
public:
    explicit WindowsActionBlock(QWidget* window) : m_window(window) { enableNative(false); }

    void windowEvent(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
            enableNative(false);
            break;
        case QEvent::WindowUnblocked:
            // Qt enables a window a modal one blocked once that ends, after
            // this event: disabled again, once Qt is done.
            if (watched == m_window)
                QMetaObject::invokeMethod(this, [this] { enableNative(false); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }

    void release() override { enableNative(true); }

private:
    // Without a native window there is nothing to tell yet; the one created
    // later announces itself with WinIdChange.
    void enableNative(bool enabled)
    {
        if (m_window->testAttribute(Qt::WA_WState_Created))
            EnableWindow(reinterpret_cast<HWND>(m_window->winId()), enabled ? TRUE : FALSE);
    }

    QWidget* m_window;
};

} // namespace

std::unique_ptr<WindowActionBlock> windowsActionBlock(QWidget* window)
{
    return std::make_unique<WindowsActionBlock>(window);
}
