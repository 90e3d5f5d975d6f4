// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland_activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Gets a chosen window activated on Wayland with xdg-activation tokens, over Qt's own connection.
// startWaylandActivation binds the seat and the protocol, then hands them to one
// WaylandActivation, whose keyboard listener records the focused surface and the serial of its
// entry. requestWaylandActivation starts a chain of callbacks from there: askForToken commits a
// token, tokenDone spends it and asks for a round trip, and answered calls askForToken again,
// until the focus has moved or the attempts are used up. The pointer running links the free
// functions to the one live object.
wl_display* qtDisplay()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
}

wl_surface* surfaceOf(QWindow* window)
{
    if (window->handle() == nullptr)
        return nullptr;
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
}

// Compares pointers and never dereferences the surface passed in, which may already be destroyed.
// Null is ruled out first: surfaceOf gives null for a window without a platform window, and the
// two would match.
QWindow* windowOf(const wl_surface* surface)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (surface != nullptr && surfaceOf(window) == surface)
            return window;
    return nullptr;
}

// A keyboard's listener that takes its focus's entry and leave; the keymap's
// file is closed unread, and its keys are Qt's to read.
template <auto enter, auto leave>
constexpr wl_keyboard_listener keyboardListener = {
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
    .enter = enter,
    .leave = leave,
    .key = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

// The seat and the activation protocol, bound on a private event queue of
// Qt's connection: Qt's threads read events into it but never dispatch them,
// so its round trips wait for the compositor's answers alone. Releases what
// it still holds.
class PrivateQueue {
public:
    explicit PrivateQueue(wl_display* display)
        : m_display(display), m_queue(wl_display_create_queue(display)),
          m_displayOnQueue(static_cast<wl_display*>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_displayOnQueue), m_queue);
        m_registry = wl_display_get_registry(m_displayOnQueue);
        wl_registry_add_listener(m_registry, &registryListener, this);
        m_bound = roundtrip();
    }

    PrivateQueue(const PrivateQueue&) = delete;
    PrivateQueue& operator=(const PrivateQueue&) = delete;

    ~PrivateQueue()
    {
        if (m_seat != nullptr)
            wl_seat_release(m_seat);
        if (m_activation != nullptr)
            xdg_activation_v1_destroy(m_activation);
        wl_registry_destroy(m_registry);
        wl_proxy_wrapper_destroy(m_displayOnQueue);
        wl_display_flush(m_display);
        wl_event_queue_destroy(m_queue);
    }

    bool roundtrip() { return wl_display_roundtrip_queue(m_display, m_queue) >= 0; }

    // Null where the compositor has none, or none of version 5, whose seat
    // and keyboard can be released.
    wl_seat* seat() const { return m_bound ? m_seat : nullptr; }
    xdg_activation_v1* activation() const { return m_bound ? m_activation : nullptr; }

    // The seat moves to Qt's own queue, for the caller to keep and release.
    wl_seat* takeSeat()
    {
        wl_seat* seat = this->seat();
        if (seat != nullptr)
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat), nullptr);
        m_seat = nullptr;
        return seat;
    }

private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version)
    {
        auto* self = static_cast<PrivateQueue*>(data);
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && self->m_activation == nullptr)
            self->m_activation = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->m_seat == nullptr && version >= 5)
            self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
    }

    static constexpr wl_registry_listener registryListener = {
        .global = global,
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };

    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_display* m_displayOnQueue;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    xdg_activation_v1* m_activation = nullptr;
    bool m_bound = false;
};

// One activation, on behalf of the surface that has the keyboard focus: a
// keyboard bound anew gets the entry into the focused surface at once, with
// the serial that Qt does not keep.
class ActivationRequest {
public:
    explicit ActivationRequest(wl_display* display) : m_queue(display) {}

    ActivationRequest(const ActivationRequest&) = delete;
    ActivationRequest& operator=(const ActivationRequest&) = delete;

    ~ActivationRequest()
    {
        if (m_keyboard != nullptr)
            wl_keyboard_release(m_keyboard);
    }

    bool activate(wl_surface* target)
    {
        if (m_queue.seat() == nullptr || m_queue.activation() == nullptr)
            return false;
        m_keyboard = wl_seat_get_keyboard(m_queue.seat());
        wl_keyboard_add_listener(m_keyboard, &keyboardListener<enter, leave>, this);
        if (!m_queue.roundtrip() || m_focus == nullptr)
            return false;
        // mutter refuses the activation when a key was pressed after the
        // token's commit, and the focus stays where it was: a new token is
        // taken then. The compositors move the focus before they answer the
        // round trip after the activation.
        wl_surface* const owner = m_focus;
        constexpr int attempts = 3;
        for (int attempt = 0; attempt < attempts && m_focus == owner && owner != target; ++attempt)
            if (!activateOnce(target))
                return false;
        return true;
    }

private:
    bool activateOnce(wl_surface* target)
    {
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(m_queue.activation());
        xdg_activation_token_v1_add_listener(token, &tokenListener, this);
        xdg_activation_token_v1_set_serial(token, m_focusSerial, m_queue.seat());
        xdg_activation_token_v1_set_surface(token, m_focus);
        xdg_activation_token_v1_commit(token);
        m_token.clear();
        const bool granted = m_queue.roundtrip() && !m_token.empty();
        xdg_activation_token_v1_destroy(token);
        if (granted)
            xdg_activation_v1_activate(m_queue.activation(), m_token.c_str(), target);
        return granted && m_queue.roundtrip();
    }

    static void enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*)
    {
        auto* self = static_cast<ActivationRequest*>(data);
        self->m_focus = surface;
        self->m_focusSerial = serial;
    }

    static void leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*)
    {
        static_cast<ActivationRequest*>(data)->m_focus = nullptr;
    }

    static void done(void* data, xdg_activation_token_v1*, const char* token)
    {
        static_cast<ActivationRequest*>(data)->m_token = token;
    }

    static constexpr xdg_activation_token_v1_listener tokenListener = {.done = done};

    PrivateQueue m_queue;
    wl_keyboard* m_keyboard = nullptr;
    wl_surface* m_focus = nullptr; // Qt's surface, valid while the request runs
    std::uint32_t m_focusSerial = 0;
    std::string m_token;
};

// A keyboard of the program's own on Qt's queue, whose events Qt dispatches
// with its own: each entry is told once the event loop runs again.
class FocusWatch : public QObject {
public:
    FocusWatch(wl_seat* seat, std::function<void(QWindow*)> entered)
        : m_seat(seat), m_keyboard(wl_seat_get_keyboard(seat)), m_entered(std::move(entered))
    {
        wl_keyboard_add_listener(m_keyboard, &keyboardListener<enter, leave>, this);
    }

    ~FocusWatch() override
    {
        wl_keyboard_release(m_keyboard);
        wl_seat_release(m_seat);
    }

private:
    static void enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*)
    {
        auto* self = static_cast<FocusWatch*>(data);
        const QPointer<QWindow> window = windowOf(surface);
        if (window)
            QMetaObject::invokeMethod(
                self, [self, window] { if (window) self->m_entered(window); }, Qt::QueuedConnection);
    }

    static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}

    wl_seat* m_seat;
    wl_keyboard* m_keyboard;
    std::function<void(QWindow*)> m_entered;
};

} // namespace

bool requestWaylandActivation(QWindow* window)
{
    wl_display* display = qtDisplay();
    wl_surface* surface = display != nullptr ? surfaceOf(window) : nullptr;
    return surface != nullptr && ActivationRequest(display).activate(surface);
}

std::unique_ptr<QObject> watchWaylandKeyboardFocus(std::function<void(QWindow*)> entered)
{
    wl_display* display = qtDisplay();
    if (display == nullptr)
        return nullptr;
    PrivateQueue queue(display);
    wl_seat* seat = queue.seat() != nullptr && queue.activation() != nullptr ? queue.takeSeat() : nullptr;
    if (seat == nullptr)
        return nullptr;
    return std::make_unique<FocusWatch>(seat, std::move(entered));
}
