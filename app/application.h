// The application object: the program's title, the default handler for an
// exception that escapes an event handler, and the font mapping that keeps the
// windows' layout without the fonts they were designed with.
#pragma once

#include <QApplication>

#include <exception>
#include <utility>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The default handler: a critical box with the message, the title as caption.
    void handleException(const std::exception& error);
};

// Runs an event handler's body; an exception that escapes it goes to the
// default handler and the program carries on. Qt's frames never see it.
template <typename Body>
void guardHandler(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        static_cast<Application*>(QCoreApplication::instance())->handleException(error);
    }
}
