// SPDX-License-Identifier: GPL-3.0-or-later
// A disabled window as desktops know it: its controls keep their enabled
// look, yet no input reaches it (mouse, wheel, keys, shortcuts, focus, a close
// request), and the window manager may not move, size or maximise it; the
// window system's WindowActionBlock sees to that. QWidget::setEnabled(false)
// would grey every control instead. Assistive technology is told when the
// window's controls change between taking input and not (their accessible
// interfaces report which, through isWindowEnabled).
#pragma once

class QWidget;

void setWindowEnabled(QWidget* window, bool enabled);

// False while the window is disabled in either sense, this one or Qt's.
bool isWindowEnabled(const QWidget* window);

// Shows the window again in front and active, in the states it had besides
// minimised: a window manager may minimise even a window that withdrew it.
void bringToFront(QWidget* window);
