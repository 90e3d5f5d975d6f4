// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the widget tests: the running application object and a
// watcher that answers message boxes so that a test never blocks on one.
#pragma once

#include "core/application.h"

#include <QMessageBox>
#include <QTimer>

// The application object of a test that runs under our Application.
inline Application& app()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (application == nullptr)
        qFatal("the test runs under no Application object");
    return *application;
}

// Records and closes every message box that comes up while it lives.
class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher()
    {
        m_timer.callOnTimeout(this, &MessageBoxWatcher::poll);
        m_timer.start(10);
    }

    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        ++count;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        parent = box->parentWidget();
        box->done(QMessageBox::Ok);
    }

    QTimer m_timer;
};
