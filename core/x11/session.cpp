// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/session.h"

#include <X11/ICE/ICElib.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The connection's descriptor is replaced by a pipe's read end: Qt still
// watches that number, and with the write end kept open for the process's life
// it never becomes readable, whereas the dead socket would report an end of
// file at every turn of the event loop. Closing it instead would let a later
// file take the number under Qt's watch. libICE reports a connection once.
void parkDeadConnection(IceConn connection)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    dup3(ends[0], IceConnectionNumber(connection), O_CLOEXEC);
    close(ends[0]);
}

} // namespace

void surviveSessionManagerLoss()
{
    IceSetIOErrorHandler(&parkDeadConnection);
}
