// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_system.h"

#include <QObject>
#include <QWidget>

// Defaults for a window system to override: they hand the request to Qt or do nothing.
std::unique_ptr<QObject> WindowSystem::start(std::function<void(QWindow*)>)
{
    return nullptr;
}

Qt::WindowType WindowSystem::splashType() const
{
    return Qt::Window;
}

void WindowSystem::markSplash(QWidget*) {}

void WindowSystem::followServerGeometry(QWidget*) {}

void WindowSystem::showWithoutActivation(QWidget* window)
{
    // Takes effect when the window is next shown, so it is set before that, and stays set for
    // later shows.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

void WindowSystem::keepInFront(QWidget*, QWidget*) {}

void WindowSystem::requestActivation(QWidget* window)
{
    window->activateWindow();
}
