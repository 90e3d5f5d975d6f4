// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of a widget test, as the splash leaves it: enabled, shown
// and active; and its controls by name.
#pragma once

#include "ui/form1.h"
#include "ui/spin_edit.h"

#include <QPushButton>
#include <QTest>

#include <memory>

class MainWindowFixture {
protected:
    // From init(): a fresh window each time.
    void openMainWindow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->setInputBlocked(false); // as the splash leaves it
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    template <typename T>
    T* child(const char* name) const
    {
        T* widget = m_form->findChild<T*>(name);
        if (widget == nullptr)
            qFatal("the main window has no %s named %s", T::staticMetaObject.className(), name);
        return widget;
    }
    SpinEdit* spin(const char* name) const { return child<SpinEdit>(name); }
    QPushButton* start() const { return child<QPushButton>("Button1"); }

    std::unique_ptr<TForm1> m_form;
};
