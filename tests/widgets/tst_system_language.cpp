// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts follow the system's language, here Russian: the menu of a
// spin edit's text; the arrow buttons have no menu.
#include "core/application.h"
#include "ui/spin_edit.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

// Right-clicks a shown spin edit and looks at which popup menu, if any, comes up. Each test and
// data row gets a fresh edit, and clicks go through its window to whatever lies at that point. The
// open menu is found through the application's active popup, state that outlives a test, so
// cleanup closes it before the edit goes. The locale variables must be set before the application
// is built, since the expected Russian texts depend on them.
class TestSystemLanguage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textMenuInTheSystemLanguage();
    void rightClickOnArrowOpensNothing_data();
    void rightClickOnArrowOpensNothing();

private:
    void rightClick(QPoint at) { QTest::mouseClick(m_edit->windowHandle(), Qt::RightButton, Qt::NoModifier, at); }
    // Null both when no popup is open and when the popup is no menu.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    std::unique_ptr<SpinEdit> m_edit;
};

void TestSystemLanguage::init()
{
    m_edit = std::make_unique<SpinEdit>();
    m_edit->resize(49, 21);
    m_edit->setValue(100);
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
}

void TestSystemLanguage::cleanup()
{
    if (QMenu* menu = openMenu())
        menu->close();
    m_edit.reset();
}

void TestSystemLanguage::textMenuInTheSystemLanguage()
{
    rightClick(QPoint(8, 10));
    QMenu* menu = openMenu();
    QVERIFY(menu != nullptr);
    QStringList texts;
    // Leaves the bare caption: the mnemonic's ampersand goes, and so does the shortcut after the
    // tab.
    for (const QAction* action : menu->actions())
        texts << action->text().remove(u'&').section(u'\t', 0, 0);
    for (const char* text : {"Вырезать", "Копировать", "Вставить", "Удалить"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(texts.join(u',')));
}

void TestSystemLanguage::rightClickOnArrowOpensNothing_data()
{
    QTest::addColumn<bool>("up");
    QTest::newRow("up arrow") << true;
    QTest::newRow("down arrow") << false;
}

void TestSystemLanguage::rightClickOnArrowOpensNothing()
{
    QFETCH(bool, up);
    const QRect arrow = up ? m_edit->upArrowRect() : m_edit->downArrowRect();
    rightClick(arrow.center());
    QCOMPARE(openMenu(), nullptr);
    // The right click must not step the value either.
    QCOMPARE(m_edit->text(), QStringLiteral("100"));
}

int main(int argc, char* argv[])
{
    // The system's language as the environment gives it, read when the
    // application starts.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    // LANGUAGE would take precedence over the two variables above.
    qunsetenv("LANGUAGE");
    Application app(argc, argv);
    TestSystemLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_language.moc"
