// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui_Form1.h"

#include "core/application.h"
#include "core/disabled_window.h"
#include "core/fonts.h"
#include "model/run_model.h"
#include "ui/accessibility.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <array>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>())
{
    m_ui->setupUi(this);
    applyFontPixelSizes(this);
    m_ui->Chart1->addSeries(Series1, series1Style());
    m_ui->Chart1->addSeries(Series2, series2Style());
    connect(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    m_ui->Button1->installEventFilter(this);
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
    const std::array<const SpinEdit*, 9> edits = {m_ui->SE1, m_ui->SE2, m_ui->SE3, m_ui->SE4, m_ui->SE5,
                                                  m_ui->SE6, m_ui->SE7, m_ui->SE8, m_ui->Se9};
    std::array<QByteArray, 9> texts;
    std::array<SpinEditReading, 9> readings;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        texts[i] = edits[i]->text().toUtf8();
        readings[i] = {std::string_view(texts[i].constData(), static_cast<std::size_t>(texts[i].size())),
                       edits[i]->minValue()};
    }
    return ReadParameterSet(readings);
}

// Told before any error box comes up.
void TForm1::tellRunOutcome(RunEnd end)
{
    announceRun(*m_ui->Chart1, *m_ui->Button1, describeRun(Series1, Series2, end, m_ui->Chart1->locale()));
}

void TForm1::setInputBlocked(bool blocked)
{
    setWindowEnabled(this, !blocked);
    placeFirstFocus();
}

bool TForm1::inputBlocked() const
{
    return !isWindowEnabled(this);
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        placeFirstFocus();
    QWidget::changeEvent(event);
}

void TForm1::placeFirstFocus()
{
    // The first time the window can take input, the focus starts in SE1 ready
    // to be overtyped. The window may first become active while still disabled.
    if (m_firstFocusPlaced || !isActiveWindow() || inputBlocked())
        return;
    m_firstFocusPlaced = true;
    m_ui->SE1->setFocus(Qt::ActiveWindowFocusReason);
    m_ui->SE1->selectAll();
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
    bool canClose = true;
    guardHandler([this, &canClose] { FormCloseQuery(canClose); });
    event->setAccepted(canClose);
}

// Form1 is not the main form: without this its close would only hide it and
// leave the program running with no window.
void TForm1::FormCloseQuery(bool& /*canClose*/)
{
    // Under a plain QApplication (tests, benchmarks) there is no program to end.
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
        app->terminate();
}
