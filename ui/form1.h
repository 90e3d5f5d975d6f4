// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the parameter panel above the population chart. "Пуск"
// reads the nine spin edits into a ParameterSet and runs the model on the
// chart's two series; nothing else here computes.
#pragma once

#include "model/parameter_set.h"
#include "model/point_series.h"
#include "ui/population_chart.h"
#include "ui/run_summary.h"

#include <QRect>
#include <QWidget>

#include <memory>

class QSessionManager;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT
    // The description sets it: QWidget's own enabled would grey every control.
    Q_PROPERTY(bool inputBlocked READ inputBlocked WRITE setInputBlocked)

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The restored window's bounds as designed, its frame included: the
    // description's 632 x 404 inside 4 pixels of frame and a 23-pixel title
    // bar. uic applies only a top-level's size from its description, so the
    // place lives here.
    static constexpr QRect designFrame{106, 110, 640, 431};

    PointSeries Series1; // carps
    PointSeries Series2; // crucian carps

    // How Chart1 draws them: red circles in the series' colour, and blue
    // circles (the series colour green shows nowhere) that keep 5 pixels of
    // margin round the points.
    static PointSeriesStyle series1Style() { return {.seriesColour = Qt::red}; }
    static PointSeriesStyle series2Style()
    {
        return {.seriesColour = QColor(0, 128, 0), .pointerBrush = Qt::blue, .inflateMargins = true};
    }

    void Button1Click();
    // The inputs of a run, read from the nine spin edits' texts as they stand.
    ParameterSet panelParameters() const;

    // The form disabled as a whole window: while blocked the controls keep
    // their look but the window takes no input, and the window manager may
    // not move, size or maximise it. Unblocked, a shown form comes to the
    // front, active.
    void setInputBlocked(bool blocked);
    bool inputBlocked() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCloseQuery(bool& canClose);
    // Whether the window may close, as FormCloseQuery answers.
    bool closeQuery();
    // The session asks whether the user may log off or shut down.
    void sessionEndQuery(QSessionManager& manager);
    void tellRunOutcome(RunEnd end);
    void placeFirstFocus();

    std::unique_ptr<Ui::TForm1> m_ui;
    bool m_firstFocusPlaced = false;
};

extern TForm1* Form1;
