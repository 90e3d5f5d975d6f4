// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui_Form1.h"

#include "core/application.h"
#include "core/disabled_window.h"
#include "core/fonts.h"
#include "core/handler_guard.h"
#include "model/run_model.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSessionManager>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>())
{
    m_ui->setupUi(this);
    applyFontPixelSizes(this);
    m_ui->Chart1->addSeries(Series1, series1Style());
    m_ui->Chart1->addSeries(Series2, series2Style());
    connect(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    m_ui->Button1->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TForm1::sessionEndQuery);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    guardHandler([this] {
        try {
            RunModel(panelParameters(), Series1, Series2);
        } catch (...) {
            tellRunOutcome(RunEnd::StoppedByError);
            throw;
        }
        tellRunOutcome(RunEnd::Completed);
    });
}

ParameterSet TForm1::panelParameters() const
{
    // By name: the boxes' order on screen and in the tab chain is not the fields'.
    return ReadParameterSet({
        .N1Start = m_ui->SE1->wholeNumberText(),
        .N2Start = m_ui->SE2->wholeNumberText(),
        .y1 = m_ui->SE3->wholeNumberText(),
        .y2 = m_ui->SE4->wholeNumberText(),
        .e1 = m_ui->SE5->wholeNumberText(),
        .e2 = m_ui->SE6->wholeNumberText(),
        .m1 = m_ui->SE7->wholeNumberText(),
        .m2 = m_ui->SE8->wholeNumberText(),
        .Duration = m_ui->Se9->wholeNumberText(),
    });
}

// Told before any error box comes up.
void TForm1::tellRunOutcome(RunEnd end)
{
    announceRun(*m_ui->Chart1, *m_ui->Button1, describeRun(Series1, Series2, end, m_ui->Chart1->locale()));
}

void TForm1::setInputBlocked(bool blocked)
{
    setWindowEnabled(this, !blocked);
    if (blocked)
        return;
    placeFirstFocus();
    // A shown window comes to the front, never left minimised: a window
    // manager may have minimised it although it refused that action.
    if (isVisible())
        bringToFront(this);
}

bool TForm1::inputBlocked() const
{
    return !isWindowEnabled(this);
}

void TForm1::placeFirstFocus()
{
    // The first time the window can take input, the focus starts in SE1 ready
    // to be overtyped: at once where the window is active, else when it
    // becomes active. Not moved at that activation itself: on Wayland a
    // control pressed by the click that activates the window already has the
    // focus then, and losing it while pressed, it would drop the click.
    if (m_firstFocusPlaced)
        return;
    m_firstFocusPlaced = true;
    // Selected before it takes the focus, which keeps the selection: the box
    // is then announced with its value alone.
    m_ui->SE1->selectAll();
    m_ui->SE1->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // "Пуск" is no default button, yet Enter presses it while it has the focus.
    if (watched == m_ui->Button1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_ui->Button1->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->setAccepted(closeQuery());
}

bool TForm1::closeQuery()
{
    bool canClose = true;
    guardHandler([this, &canClose] { FormCloseQuery(canClose); });
    return canClose;
}

// Asked whatever the window's state, disabled behind the splash too; the
// window stays open meanwhile. Its yes requests the program's end, which then
// comes even if another program cancels the log-off.
void TForm1::sessionEndQuery(QSessionManager& manager)
{
    if (!closeQuery())
        manager.cancel();
}

// Form1 is not the main form: without this its close would only hide it and
// leave the program running with no window.
void TForm1::FormCloseQuery(bool& /*canClose*/)
{
    // Under a plain QApplication (tests, benchmarks) there is no program to end.
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
        app->terminate();
}
