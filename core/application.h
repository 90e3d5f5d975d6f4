// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the program's title and window icon, the default
// handler for an exception that escapes an event handler, the main-form rule,
// the end of the session, the windows' fonts, Qt's own texts in the system's
// language.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <exception>
#include <memory>

// The executable's file name without its folder, cut at its first dot, every
// character after the first in lower case.
QString applicationTitle(const QString& executablePath);

// The message as the default handler shows it: a full stop is added when the
// last character's code is above the full stop's; an empty message stays empty.
QString withFullStop(const QString& message);

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    QString title() const { return m_title; }

    // The default handler: a critical box with the message, the title as caption.
    void handleException(const std::exception& error);

    // The first form registered is the main form while it lives: its close
    // ends the program.
    void setMainForm(QWidget* form);
    QWidget* mainForm() const { return m_mainForm; }

    // Asks the event loop to end once the current event is handled.
    void terminate();

    // Last resort for an exception that escaped an event handler unguarded;
    // the window rules then see the handled event.
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // The system's quit request, which comes when the user's session ends,
    // ends the program as terminate does.
    bool event(QEvent* event) override;

private:
    // The rules that see an event once its receiver has handled it: the
    // main form's close ends the program; a disabled window passes an
    // activation on.
    void applyWindowRules(QObject* receiver, const QEvent* event);
    bool closesMainForm(QObject* receiver, const QEvent* event) const;
    void refuseActivation(QWidget* window);
    // Qt's own texts (a text's menu, the buttons of a box) in the system's
    // language; the program's own stay Russian.
    void loadQtTranslations();

    QString m_title;
    QPointer<QWidget> m_mainForm;
    std::unique_ptr<QObject> m_windowSystemRun; // what the window system needs beyond Qt while the program runs
};
