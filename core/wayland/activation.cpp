// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland/activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

wl_display* qtDisplay()
{
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
}

wl_surface* surfaceOf(QWindow* window)
{
    // A QWindow has no platform handle until it is created, and loses it when destroyed; both
    // cases give null, as a null window does.
    if (window == nullptr || window->handle() == nullptr)
        return nullptr;
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
}

// Compares pointers and never follows the surface, so a pointer to a destroyed surface may be
// passed. The null check keeps a window without a surface from matching a null argument.
QWindow* windowOf(const wl_surface* surface)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (surface != nullptr && surfaceOf(window) == surface)
            return window;
    return nullptr;
}

wl_proxy* proxy(void* object)
{
    return static_cast<wl_proxy*>(object);
}

// The seat (of version 5, whose seat and keyboard can be released) and the
// activation protocol, bound during one round trip on a private queue, then
// moved to Qt's queue. Either is null where the compositor has none.
struct Globals {
    wl_seat* seat = nullptr;
    xdg_activation_v1* activation = nullptr;

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version)
    {
        auto* self = static_cast<Globals*>(data);
        // The first match of each interface is kept. A seat announced at version 4 is passed over,
        // while one at version 8 is bound as version 5.
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && self->activation == nullptr)
            self->activation = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat == nullptr && version >= 5)
            self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
    }

    static constexpr wl_registry_listener listener = {
        .global = global,
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
};

Globals bindGlobals(wl_display* display)
{
    Globals globals;
    wl_event_queue* queue = wl_display_create_queue(display);
    // Objects made through the wrapper start on its queue, so the registry is on the private queue
    // from its creation, and the queue of Qt's own display object stays as it is.
    auto* displayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(proxy(displayOnQueue), queue);
    wl_registry* registry = wl_display_get_registry(displayOnQueue);
    wl_registry_add_listener(registry, &Globals::listener, &globals);
    // The listener binds the globals during this call, writing to the local variable; the registry
    // is destroyed before the function returns, so no later event can reach that variable.
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(displayOnQueue);
    // The bound objects inherited the private queue from the registry. They must leave it before
    // it is destroyed; null stands for the display's default queue, which the keyboard made from
    // the seat then inherits too.
    for (void* bound : {static_cast<void*>(globals.seat), static_cast<void*>(globals.activation)})
        if (bound != nullptr)
            wl_proxy_set_queue(proxy(bound), nullptr);
    wl_event_queue_destroy(queue);
    // Both or neither: whatever was bound is given back, so the caller need test only the seat.
    if (!answered || globals.seat == nullptr || globals.activation == nullptr) {
        if (globals.seat != nullptr)
            wl_seat_release(globals.seat);
        if (globals.activation != nullptr)
            xdg_activation_v1_destroy(globals.activation);
        return {};
    }
    return globals;
}

class WaylandActivation;
WaylandActivation* running = nullptr; // the one started

// Follows the keyboard focus through enter and leave, and moves it on request. An activation runs
// as a loop of callbacks: askForToken commits a token request, tokenDone spends the token on the
// target and asks for a round trip, and answered calls askForToken again, which stops once the
// focus has left the first surface or the attempts are used up. At most one of m_token and
// m_answer is set at a time. The object owns the seat and the activation global passed to it.
class WaylandActivation : public QObject {
public:
    WaylandActivation(wl_display* display, Globals globals, std::function<void(QWindow*)> focusEntered)
        : m_display(display), m_globals(globals), m_keyboard(wl_seat_get_keyboard(globals.seat)),
          m_focusEntered(std::move(focusEntered))
    {
        wl_keyboard_add_listener(m_keyboard, &keyboardListener, this);
        running = this;
    }

    WaylandActivation(const WaylandActivation&) = delete;
    WaylandActivation& operator=(const WaylandActivation&) = delete;

    ~WaylandActivation() override
    {
        running = nullptr;
        // A token or round trip still pending holds this object as its listener's data, so it is
        // destroyed here, before an answer could call into freed memory.
        if (m_token != nullptr)
            xdg_activation_token_v1_destroy(m_token);
        if (m_answer != nullptr)
            wl_callback_destroy(m_answer);
        wl_keyboard_release(m_keyboard);
        wl_seat_release(m_globals.seat);
        xdg_activation_v1_destroy(m_globals.activation);
        wl_display_flush(m_display);
    }

    // True means that the activation was asked for, not that the focus moved. With a request
    // already under way only the target, owner and attempts are replaced: tokenDone reads m_target
    // when the token arrives, so that token goes to the newer window.
    bool activate(QWindow* window)
    {
        if (m_focus == nullptr)
            return false;
        m_target = window;
        m_owner = m_focus;
        m_attemptsLeft = attempts;
        if (m_token == nullptr && m_answer == nullptr)
            askForToken();
        return true;
    }

private:
    // mutter refuses the activation when a key was pressed after the token's
    // commit, and the focus stays where it was: a new token is taken then.
    // The compositors move the focus before they answer a round trip asked
    // after the activation.
    static constexpr int attempts = 3;

    void askForToken()
    {
        // The surface is taken from its window: a destroyed one is no longer any window's.
        wl_surface* owner = surfaceOf(windowOf(m_focus));
        // Ends the loop when the attempts are spent, the focused surface is gone, the focus is no
        // longer where it was at the request, or the target already has it. With 3 attempts the
        // count goes 2, 1, 0, and the call after the third answer returns here.
        if (m_attemptsLeft == 0 || owner == nullptr || owner != m_owner || owner == surfaceOf(m_target))
            return;
        --m_attemptsLeft;
        m_token = xdg_activation_v1_get_activation_token(m_globals.activation);
        xdg_activation_token_v1_add_listener(m_token, &tokenListener, this);
        xdg_activation_token_v1_set_serial(m_token, m_focusSerial, m_globals.seat);
        xdg_activation_token_v1_set_surface(m_token, owner);
        xdg_activation_token_v1_commit(m_token);
        wl_display_flush(m_display);
    }

    static void tokenDone(void* data, xdg_activation_token_v1* token, const char* name)
    {
        auto* self = static_cast<WaylandActivation*>(data);
        xdg_activation_token_v1_destroy(token);
        self->m_token = nullptr;
        wl_surface* target = surfaceOf(self->m_target);
        // The target may have been destroyed while the token was awaited. Neither m_token nor
        // m_answer is set then, so the next activate starts afresh.
        if (target == nullptr)
            return;
        xdg_activation_v1_activate(self->m_globals.activation, name, target);
        // The compositor answers this after it has handled the activation request sent before it.
        self->m_answer = wl_display_sync(self->m_display);
        wl_callback_add_listener(self->m_answer, &answerListener, self);
        wl_display_flush(self->m_display);
    }

    static void answered(void* data, wl_callback* callback, std::uint32_t)
    {
        auto* self = static_cast<WaylandActivation*>(data);
        wl_callback_destroy(callback);
        self->m_answer = nullptr;
        self->askForToken();
    }

    static void enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*)
    {
        auto* self = static_cast<WaylandActivation*>(data);
        self->m_focus = surface;
        self->m_focusSerial = serial;
        // Queued, so that the callback runs from the event loop and not inside the Wayland
        // dispatch. The window may be deleted in between, hence the QPointer; if this object goes
        // first, Qt drops the call.
        if (const QPointer<QWindow> window = windowOf(surface))
            QMetaObject::invokeMethod(
                self, [self, window] { if (window) self->m_focusEntered(window); }, Qt::QueuedConnection);
    }

    static void leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*)
    {
        static_cast<WaylandActivation*>(data)->m_focus = nullptr;
    }

    // The keymap's file is closed unread; the keys are Qt's to read.
    static constexpr wl_keyboard_listener keyboardListener = {
        .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
        .enter = enter,
        .leave = leave,
        .key = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t) {},
        .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
    };
    static constexpr xdg_activation_token_v1_listener tokenListener = {.done = tokenDone};
    static constexpr wl_callback_listener answerListener = {.done = answered};

    wl_display* m_display;
    Globals m_globals;
    wl_keyboard* m_keyboard;
    std::function<void(QWindow*)> m_focusEntered;
    // Qt's surface that has the focus, compared only: Qt may have destroyed it.
    const wl_surface* m_focus = nullptr;
    // From the latest enter. It outlasts a leave, but a null m_focus then keeps askForToken from
    // using it.
    std::uint32_t m_focusSerial = 0;
    // The activation asked for: the window, the surface that had the focus
    // then, the token or the round trip under way.
    QPointer<QWindow> m_target;
    const wl_surface* m_owner = nullptr;
    int m_attemptsLeft = 0;
    xdg_activation_token_v1* m_token = nullptr;
    wl_callback* m_answer = nullptr;
};

} // namespace

// Null where Qt has no Wayland display, one is already running, or the compositor lacks a needed
// global. The caller owns the result and must destroy it while Qt's display connection is still
// open, as the destructor sends requests on it.
std::unique_ptr<QObject> startWaylandActivation(std::function<void(QWindow*)> focusEntered)
{
    wl_display* display = qtDisplay();
    if (display == nullptr || running != nullptr)
        return nullptr;
    const Globals globals = bindGlobals(display);
    if (globals.seat == nullptr)
        return nullptr;
    return std::make_unique<WaylandActivation>(display, globals, std::move(focusEntered));
}

bool requestWaylandActivation(QWindow* window)
{
    return running != nullptr && running->activate(window);
}
