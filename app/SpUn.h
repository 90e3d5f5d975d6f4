// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: the program's title and credits over a picture of both
// species. A left click anywhere on it enables the main window, hands it the
// activation and hides the splash, which stays the hidden main form.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void Label5Click();

protected:
    // Label5 lies over everything: a left press and release inside it is a click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> m_ui;
    bool m_leftPressed = false;
};

extern TForm2* Form2;
