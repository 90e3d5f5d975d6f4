// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of its platform before and apart from the window
// system: whether there is a graphical session at all, Qt's platform plugin
// chosen and prepared before the application object exists, and the fonts
// the platform has for the designed ones. The platform's folder (core/unix/,
// core/windows/) answers; it also chooses the window system
// (core/window_system.h).
#pragma once

#include <QString>

// Whether Qt may find a platform for the windows: one was chosen (by
// QT_QPA_PLATFORM or Qt's -platform option), or the platform has a display
// to show them on. Otherwise Qt would abort with its advice to reinstall.
bool hasGraphicalSession(int argc, const char* const* argv);

// Tells, in Russian and English, that the program needs a graphical session.
void reportNoGraphicalSession();

// While it lives (around the application object's construction), Qt's fatal
// message that no platform could start, as when the display named cannot be
// reached, ends the program with 1 and a message of its own in Russian and
// English that names the session asked for, instead of Qt's abort with its
// advice to reinstall. Other messages pass on as before.
class UnreachableSessionReport {
public:
    UnreachableSessionReport();
    ~UnreachableSessionReport();
    UnreachableSessionReport(const UnreachableSessionReport&) = delete;
    UnreachableSessionReport& operator=(const UnreachableSessionReport&) = delete;
};

// Whether the environment names a display of the platform's window systems.
bool displayNamed();

// First of all, before the application object exists: Qt's platform plugin
// chosen where the platform has a choice to make, and what the plugin reads
// from the environment set; the font configuration read ahead while Qt
// starts; the memory allocator told of the start-up's threads.
void preparePlatform();

// Whether a thread of the program's own may use Qt and end before the
// program does.
bool threadsMayUseQt();

// The family with Arial's metrics, which the windows are laid out for.
struct DesignFamily {
    QString name;
    const char* missingHint; // for the warning where the family is missing
    // Each widget's font names the family itself: the platform's own family
    // of a designed name would come before any substitute.
    bool namedByEachWidget;
};
DesignFamily designFamily();

// The font configuration read ahead by preparePlatform, awaited.
void awaitFontConfiguration();
