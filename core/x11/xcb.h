// SPDX-License-Identifier: GPL-3.0-or-later
// The little of X11 the window system needs beyond Qt, through xcb.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The application's connection to the X server; null where it runs on
// another platform.
xcb_connection_t* x11Connection();

// An xcb reply, freed with its owner.
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, decltype(&std::free)>;

// The atom of that name, XCB_ATOM_NONE where there is none (and, with
// onlyIfExists, where no client has named it yet).
xcb_atom_t x11Atom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists = false);

// The 32-bit values of a window's property of that type, at most `length` of
// them; none where the window has no such property.
std::vector<std::uint32_t> x11Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, std::uint32_t length);

// Sends a client message about the window to the root window that holds it,
// as the window manager expects requests to change a mapped window's state.
void x11SendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                   const std::array<std::uint32_t, 5>& data);

// Sees every property change of the X server's that Qt's connection gets,
// while it lives.
class X11PropertyWatch : public QAbstractNativeEventFilter {
public:
    X11PropertyWatch();
    ~X11PropertyWatch() override;
    X11PropertyWatch(const X11PropertyWatch&) = delete;
    X11PropertyWatch& operator=(const X11PropertyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) final;

protected:
    virtual void propertyChanged(const xcb_property_notify_event_t& change) = 0;
};

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. With
// the functions flag set, the window manager offers only the functions named.
using MotifHints = std::array<std::uint32_t, 5>;
constexpr std::uint32_t motifHintsFunctions = 1;
constexpr std::uint32_t motifFunctionClose = 32;

// The window's Motif hints, if it has any.
std::optional<MotifHints> x11MotifHints(xcb_connection_t* connection, xcb_window_t window);
void x11SetMotifHints(xcb_connection_t* connection, xcb_window_t window, const MotifHints& hints);
// The hints with close alone among the functions; the decorations stay.
MotifHints withCloseAlone(MotifHints hints);
