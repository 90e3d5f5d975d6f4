// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/disabled_window.h"

#include "core/window_action_block.h"
#include "core/window_system.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// While the window is disabled, drops its input and refuses its close; the
// window system's block of the window manager's actions sees the window's
// events first. Lives as a child of the window.
class InputBlock : public QObject {
    Q_OBJECT

public:
    explicit InputBlock(QWidget* window)
        : QObject(window), m_window(window), m_actions(windowSystem().blockActions(window))
    {
        QCoreApplication::instance()->installEventFilter(this);
        // Activation then gives the focus to the window itself, not a control.
        m_window->setFocus(Qt::OtherFocusReason);
    }

    // The block ends with this.
    void release() { m_actions->release(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window || watched == m_window->windowHandle()) {
            if (event->type() == QEvent::Close) {
                event->ignore();
                return true;
            }
            m_actions->windowEvent(watched, event);
        }
        return isInput(event->type()) && belongsToWindow(watched);
    }

private:
    // The window, its QWindow, a control in it, or a shortcut or action a
    // control owns.
    bool belongsToWindow(const QObject* object) const
    {
        if (object->isWindowType())
            return object == m_window->windowHandle();
        for (; object != nullptr; object = object->parent())
            if (object->isWidgetType())
                return static_cast<const QWidget*>(object)->window() == m_window;
        return false;
    }

    QWidget* m_window;
    std::unique_ptr<WindowActionBlock> m_actions;
};

InputBlock* blockOf(const QWidget* window)
{
    return window->findChild<InputBlock*>(QString(), Qt::FindDirectChildrenOnly);
}

// Assistive technology learns that the window's controls take input, or no
// longer do; they tell which as they are asked.
void tellEnabledChanged(QWidget* window)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QAccessibleStateChangeEvent event(control, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void setWindowEnabled(QWidget* window, bool enabled)
{
    InputBlock* block = blockOf(window);
    if (enabled && block != nullptr) {
        block->release();
        delete block;
    } else if (!enabled && block == nullptr) {
        new InputBlock(window);
    } else {
        return;
    }
    tellEnabledChanged(window);
}

bool isWindowEnabled(const QWidget* window)
{
    return window->isEnabled() && blockOf(window) == nullptr;
}

void bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

#include "disabled_window.moc"
