// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland_activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One activation, asked for on a private event queue of Qt's connection (Qt's
// threads read events into it, never dispatch them) with objects of its own:
// Qt keeps no serial of a keyboard focus's entry, and a keyboard bound anew
// gets the entry into the focused surface at once. Nothing outlives the
// request, so nothing is left for Qt's teardown of the connection.
class ActivationRequest {
public:
    explicit ActivationRequest(wl_display* display)
        : m_display(display), m_queue(wl_display_create_queue(display)),
          m_displayOnQueue(static_cast<wl_display*>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_displayOnQueue), m_queue);
        m_registry = wl_display_get_registry(m_displayOnQueue);
        wl_registry_add_listener(m_registry, &registryListener, this);
    }

    ActivationRequest(const ActivationRequest&) = delete;
    ActivationRequest& operator=(const ActivationRequest&) = delete;

    ~ActivationRequest()
    {
        if (m_keyboard != nullptr)
            wl_keyboard_release(m_keyboard);
        if (m_seat != nullptr)
            wl_seat_release(m_seat);
        if (m_activation != nullptr)
            xdg_activation_v1_destroy(m_activation);
        wl_registry_destroy(m_registry);
        wl_proxy_wrapper_destroy(m_displayOnQueue);
        wl_display_flush(m_display);
        wl_event_queue_destroy(m_queue);
    }

    bool activate(wl_surface* target)
    {
        if (!roundtrip() || m_activation == nullptr || m_seat == nullptr)
            return false;
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &keyboardListener, this);
        if (!roundtrip() || m_focus == nullptr)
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
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(m_activation);
        xdg_activation_token_v1_add_listener(token, &tokenListener, this);
        xdg_activation_token_v1_set_serial(token, m_focusSerial, m_seat);
        xdg_activation_token_v1_set_surface(token, m_focus);
        xdg_activation_token_v1_commit(token);
        m_token.clear();
        const bool granted = roundtrip() && !m_token.empty();
        xdg_activation_token_v1_destroy(token);
        if (granted)
            xdg_activation_v1_activate(m_activation, m_token.c_str(), target);
        return granted && roundtrip();
    }

    bool roundtrip() { return wl_display_roundtrip_queue(m_display, m_queue) >= 0; }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version)
    {
        auto* self = static_cast<ActivationRequest*>(data);
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && self->m_activation == nullptr) {
            self->m_activation = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->m_seat == nullptr && version >= 5) {
            // Version 5 has the release of the seat and of its keyboard.
            self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
        }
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

    static constexpr wl_registry_listener registryListener = {
        .global = global,
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    static constexpr wl_keyboard_listener keyboardListener = {
        .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
        .enter = enter,
        .leave = leave,
        .key = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t) {},
        .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
    };
    static constexpr xdg_activation_token_v1_listener tokenListener = {.done = done};

    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_display* m_displayOnQueue;
    wl_registry* m_registry = nullptr;
    xdg_activation_v1* m_activation = nullptr;
    wl_seat* m_seat = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    wl_surface* m_focus = nullptr; // Qt's surface, valid while the request runs
    std::uint32_t m_focusSerial = 0;
    std::string m_token;
};

} // namespace

bool requestWaylandActivation(QWindow* window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || window->handle() == nullptr)
        return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    if (display == nullptr || surface == nullptr)
        return false;
    return ActivationRequest(display).activate(surface);
}
