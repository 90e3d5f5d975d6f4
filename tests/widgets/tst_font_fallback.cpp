// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows' captions fit their labels with the designed fonts and, run
// with a font set that lacks Liberation Sans, with the fallback the
// application picks; only then does it warn, once, naming the package.
#include "app/SpUn.h"
#include "core/application.h"
#include "ui/form1.h"

#include <QLabel>
#include <QTest>

namespace {

int g_packageWarnings = 0;
QtMessageHandler g_previousHandler = nullptr;

void countPackageWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("fonts-liberation")))
        ++g_packageWarnings;
    g_previousHandler(type, context, message);
}

// Set by the test's definition: "fallback" when the font set lacks Liberation Sans.
bool withoutLiberation()
{
    return qEnvironmentVariable("ZAVERIDA_TEST_FONTS") == QLatin1String("fallback");
}

std::unique_ptr<QWidget> newWindow(bool splash)
{
    if (splash)
        return std::make_unique<TForm2>();
    return std::make_unique<TForm1>();
}

} // namespace

class TestFontFallback : public QObject {
    Q_OBJECT

private slots:
    void warnsOnlyWithoutLiberation();
    void captionsFit_data();
    void captionsFit();
    void captionsInTheDesignedFamily_data();
    void captionsInTheDesignedFamily();
};

void TestFontFallback::warnsOnlyWithoutLiberation()
{
    QCOMPARE(g_packageWarnings, withoutLiberation() ? 1 : 0);
}

void TestFontFallback::captionsFit_data()
{
    QTest::addColumn<bool>("splash");
    QTest::newRow("main window") << false;
    QTest::newRow("splash") << true;
}

void TestFontFallback::captionsFit()
{
    QFETCH(bool, splash);
    const std::unique_ptr<QWidget> window = newWindow(splash);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    int captions = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        ++captions;
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 \"%2\" needs %3 x %4 in %5 x %6")
                                .arg(label->objectName(), label->text())
                                .arg(needed.width()).arg(needed.height())
                                .arg(room.width()).arg(room.height())));
    }
    QVERIFY(captions > 0);
}

void TestFontFallback::captionsInTheDesignedFamily_data()
{
    captionsFit_data();
}

// Arial's metrics: Liberation Sans, or on Windows Arial itself, not the
// "MS Sans Serif" that Windows has too.
void TestFontFallback::captionsInTheDesignedFamily()
{
    if (withoutLiberation())
        QSKIP("the fallback family stands in");
    QFETCH(bool, splash);
    const std::unique_ptr<QWidget> window = newWindow(splash);
#ifdef Q_OS_WIN
    const QString designed = QStringLiteral("Arial");
#else
    const QString designed = QStringLiteral("Liberation Sans");
#endif
    for (const QLabel* label : window->findChildren<QLabel*>())
        QCOMPARE(QFontInfo(label->font()).family(), designed);
}

int main(int argc, char* argv[])
{
    g_previousHandler = qInstallMessageHandler(countPackageWarnings);
    Application app(argc, argv);
    TestFontFallback test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_fallback.moc"
