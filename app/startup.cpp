// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/SpUn.h"
#include "app/splash_picture.h"
#include "core/application.h"
#include "core/window_system.h"
#include "ui/form1.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

QString currentExceptionClass()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return QStringLiteral("unknown");
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type->name());
}

QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

// Shows the window and lets it paint before anything else is built: it is on
// the screen at once, not only once the main window is built too.
void showPainted(QWidget* window)
{
    // Only a window the window manager never maps (started minimised, say)
    // waits this long; a loaded machine may take half a second to map one.
    constexpr int exposureDeadlineMs = 3000;
    window->show();
    // Waits for events without spinning; the timer ends the wait at the latest.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(exposureDeadlineMs);
    const auto flags = QEventLoop::ExcludeUserInputEvents;
    while (!window->windowHandle()->isExposed() && deadline.isActive())
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(flags);
}

// One axis of a frame kept inside an area: the start where the frame fits,
// moved back to end at the area's end where not, never before the area's start.
int fitted(int start, int extent, int areaStart, int areaExtent)
{
    return std::max(areaStart, std::min(start, areaStart + areaExtent - extent));
}

} // namespace

QPoint centredPosition(const QRect& screen, const QSize& window)
{
    const int left = std::max(0, (screen.width() - window.width()) / 2);
    const int top = std::max(0, (screen.height() - window.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

QPoint restoredPosition(const QRect& available, const QRect& designFrame)
{
    return {fitted(designFrame.x(), designFrame.width(), available.x(), available.width()),
            fitted(designFrame.y(), designFrame.height(), available.y(), available.height())};
}

void startUp(Application& app)
{
    startSplashPictureDecode();
    Form2 = new TForm2;
    app.setMainForm(Form2);
    Form2->move(centredPosition(QGuiApplication::primaryScreen()->geometry(), Form2->size()));
    Form2->setWindowTitle(app.title());
    WindowSystem& windows = windowSystem();
    windows.markSplash(Form2);
    windows.followServerGeometry(Form2);
    showPainted(Form2);

    Form1 = new TForm1;
    // A screen smaller than the design would push "Пуск" off it.
    Form1->move(restoredPosition(QGuiApplication::primaryScreen()->availableGeometry(), TForm1::designFrame));
    // The window manager must not hand the activation to a disabled window.
    windows.showWithoutActivation(Form1);
    // Its window exists in the normal bounds before it is maximised, so that
    // restoring it returns there.
    Form1->winId();
    windows.followServerGeometry(Form1);
    Form1->showMaximized();
    windows.keepInFront(Form2, Form1);
    // A window manager may focus neither window once both are mapped.
    windows.requestActivation(Form2);
}

void shutDown()
{
    delete Form1;
    Form1 = nullptr;
    delete Form2;
    Form2 = nullptr;
}

int buildWindows(const std::function<void()>& build)
{
    try {
        build();
        return 0;
    } catch (...) {
        const QString text = QStringLiteral("Exception %1 in module %2.\n%3")
                                 .arg(currentExceptionClass(),
                                      QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                      withFullStop(currentExceptionMessage()));
        shutDown();
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
        return 1;
    }
}

int runProgram(Application& app)
{
    if (buildWindows([&app] { startUp(app); }) != 0)
        return 1;
    const int code = app.exec();
    shutDown();
    return code;
}
