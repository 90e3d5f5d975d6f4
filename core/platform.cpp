// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

QtMessageHandler passedOn = nullptr; // the handler before the report's

// The variables that name the session, as they are set.
QByteArray sessionNamed()
{
    QByteArray named;
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable))
            named += (named.isEmpty() ? "" : ", ") + QByteArray(variable) + '=' + qgetenv(variable);
    return named;
}

void reportUnreachableSession(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        passedOn(type, context, message);
        return;
    }
    const QByteArray named = sessionNamed();
    std::fprintf(stderr,
                 "zaverida: программе не удалось подключиться к графическому сеансу (%s)\n"
                 "zaverida: the program could not connect to the graphical session (%s)\n",
                 named.constData(), named.constData());
    // Qt would abort once the handler returns; nothing is built yet to tear down.
    std::_Exit(1);
}

} // namespace

bool hasGraphicalSession(int argc, const char* const* argv)
{
    // Qt takes its options with one dash or two.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || displayNamed()
        || std::any_of(argv + 1, argv + argc, [](std::string_view argument) {
               return argument == "-platform" || argument == "--platform";
           });
}

UnreachableSessionReport::UnreachableSessionReport()
{
    passedOn = qInstallMessageHandler(&reportUnreachableSession);
}

UnreachableSessionReport::~UnreachableSessionReport()
{
    qInstallMessageHandler(passedOn);
}

void reportNoGraphicalSession()
{
    // Plain stdio needs neither an application object nor a display, so the message can be written
    // before Qt starts.
    std::fputs("zaverida: программе нужен графический сеанс: не задан ни DISPLAY (X11), ни WAYLAND_DISPLAY "
               "(Wayland)\n"
               "zaverida: the program needs a graphical session: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
               "(Wayland) is set\n",
               stderr);
}
