// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash_picture.h"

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
    // Not on Windows: a thread that used Qt crashes now and then as it ends,
    // in the destructor of one of Qt's thread_local objects (MinGW's emulated
    // thread-local storage). The picture is then decoded where it is shown.
#ifndef Q_OS_WIN
    pendingSplashPicture = std::async(std::launch::async, readSplashPicture);
#endif
}

QImage splashPicture()
{
    return pendingSplashPicture.valid() ? pendingSplashPicture.get() : readSplashPicture();
}
