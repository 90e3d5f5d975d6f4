// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash_picture.h"

#include "core/platform.h"

#include <QImageReader>

#include <future>

namespace {

// By its suffix: named "jpeg", a ".jpg" file makes Qt 6.4 load the image
// plugins before the JPEG one (GIF, ICO) to ask each whether it reads it.
QImage readSplashPicture()
{
    return QImageReader(QStringLiteral(":/splash.jpg")).read();
}

std::future<QImage> pendingSplashPicture;

} // namespace

void startSplashPictureDecode()
{
    // Otherwise the picture is decoded where it is shown.
    if (threadsMayUseQt())
        pendingSplashPicture = std::async(std::launch::async, readSplashPicture);
}

QImage splashPicture()
{
    return pendingSplashPicture.valid() ? pendingSplashPicture.get() : readSplashPicture();
}
