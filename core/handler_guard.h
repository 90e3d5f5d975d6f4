// SPDX-License-Identifier: GPL-3.0-or-later
// Event handlers' bodies run guarded: an exception that escapes one goes to
// the default handler and the program carries on. Qt's frames never see it.
#pragma once

#include <exception>
#include <utility>

// The application's default handler (core/application.h) where the
// application object is the program's; elsewhere (tests, benchmarks under a
// plain QApplication) the message is logged.
void handleEscapedException(const std::exception& error);

template <typename Body>
void guardHandler(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        handleEscapedException(error);
    }
}
