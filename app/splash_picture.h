// SPDX-License-Identifier: GPL-3.0-or-later
// The splash picture, the progressive JPEG among the resources, decoded on a
// thread of its own so that the decode overlaps the rest of the start-up
// where the platform lets a thread use Qt.
#pragma once

#include <QImage>

// Starts decoding the picture on a thread of its own; does nothing where no
// thread may use Qt.
void startSplashPictureDecode();

// The picture the decode started gave; without one started, or once taken,
// the picture decoded anew.
QImage splashPicture();
