// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end tests' view of the desktop from inside Windows: each visible
// top-level Qt window, one a line, as
//   <title>|<x> <y> <width> <height>|<client x> <client y>|<states>
// where the states are a word each: enabled or disabled, maximised, minimised,
// topmost, foreground. The title is UTF-8.
//   probe.exe
#include <windows.h>

#include <cstdio>
#include <cstring>

static BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    char className[64];
    if (!IsWindowVisible(window) || GetClassNameA(window, className, sizeof className) == 0
        || std::strncmp(className, "Qt", 2) != 0)
        return TRUE;
    wchar_t title[256];
    char utf8[1024];
    GetWindowTextW(window, title, 256);
    WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
    RECT frame;
    GetWindowRect(window, &frame);
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    std::printf("%s|%ld %ld %ld %ld|%ld %ld|%s%s%s%s%s\n", utf8, frame.left, frame.top, frame.right - frame.left,
           frame.bottom - frame.top, client.x, client.y, IsWindowEnabled(window) ? "enabled" : "disabled",
           IsZoomed(window) ? " maximised" : "", IsIconic(window) ? " minimised" : "",
           (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? " topmost" : "",
           GetForegroundWindow() == window ? " foreground" : "");
    return TRUE;
}

int main(void)
{
    EnumWindows(printWindow, 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
