// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt program with the same two windows does: the 500 x 375 splash
// picture, frameless and on top, centred, over a plain maximised window. The
// whole-program benchmark measures the real program against it.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel splash(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setPixmap(QPixmap(QStringLiteral(":/splash.jpg")));
    splash.setFixedSize(500, 375);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    splash.move(screen.center() - splash.rect().center());
    splash.show();
    QWidget main;
    main.showMaximized();
    return app.exec();
}
