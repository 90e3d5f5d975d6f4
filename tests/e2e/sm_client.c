// SPDX-License-Identifier: GPL-3.0-or-later
// Another client of the X session ($SESSION_MANAGER), for the end-to-end
// tests: when the session's end asks it to save, it asks to interact and
// cancels the end, as a program whose user refuses the log-off would.
// It prints "connected" once it is a client of the session and "cancelled"
// when the session manager calls the end off; it exits with 0 when the
// session ends all the same, with 1 when the session manager cannot be
// reached or goes away.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <errno.h>
#include <poll.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static bool sessionEnded;

static void interact(SmcConn connection, SmPointer data)
{
    (void)data;
    SmcInteractDone(connection, True);
    SmcSaveYourselfDone(connection, True);
}

static void saveYourself(SmcConn connection, SmPointer data, int saveType, Bool shutdown, int interactStyle,
                         Bool fast)
{
    (void)data, (void)saveType, (void)fast;
    // Only an end of the session that lets it interact can be refused; any
    // other save (the manager's first one after it joined) is simply done.
    if (shutdown && interactStyle == SmInteractStyleAny
        && SmcInteractRequest(connection, SmDialogNormal, interact, NULL))
        return;
    SmcSaveYourselfDone(connection, True);
}

static void die(SmcConn connection, SmPointer data)
{
    (void)connection, (void)data;
    sessionEnded = true;
}

static void shutdownCancelled(SmcConn connection, SmPointer data)
{
    (void)connection, (void)data;
    puts("cancelled");
}

static void saveComplete(SmcConn connection, SmPointer data)
{
    (void)connection, (void)data;
}

static SmcConn connectToSession(void)
{
    SmcCallbacks callbacks;
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.save_yourself.callback = saveYourself;
    callbacks.die.callback = die;
    callbacks.save_complete.callback = saveComplete;
    callbacks.shutdown_cancelled.callback = shutdownCancelled;
    char error[256] = "";
    char* clientId = NULL;
    SmcConn connection = SmcOpenConnection(
        NULL, NULL, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
        &callbacks, NULL, &clientId, sizeof error, error);
    if (!connection)
        fprintf(stderr, "sm_client: no session manager: %s\n", error);
    free(clientId);
    return connection;
}

// Serves the connection until the session ends or the manager goes away.
static bool serve(SmcConn connection)
{
    IceConn ice = SmcGetIceConnection(connection);
    struct pollfd readable = {.fd = IceConnectionNumber(ice), .events = POLLIN, .revents = 0};
    while (!sessionEnded) {
        if (poll(&readable, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            perror("sm_client: poll");
            return false;
        }
        if (IceProcessMessages(ice, NULL, NULL) != IceProcessMessagesSuccess) {
            fputs("sm_client: the session manager closed the connection\n", stderr);
            return false;
        }
    }
    return true;
}

int main(void)
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    SmcConn connection = connectToSession();
    if (!connection)
        return 1;
    puts("connected");
    const bool ended = serve(connection);
    if (ended)
        SmcCloseConnection(connection, 0, NULL);
    return ended ? 0 : 1;
}
