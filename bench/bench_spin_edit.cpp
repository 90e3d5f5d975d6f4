// SPDX-License-Identifier: GPL-3.0-or-later
// One repaint of a focused spin edit, SE1's size, against the length of its
// text: leading zeros before "25", the caret at the end as a paste leaves it.
// A caret blink repaints the box, and the line edit lays its whole text out
// anew for every paint, so the time grows with the length; the box's bound on
// it keeps the longest text's repaint well within a frame. Then the refusal
// of a 10 MB paste by the paste key, the box's text left as it was (run with
// --benchmark_filter=refuse under /usr/bin/time -f %M for its peak memory).
#include "core/fonts.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

// SE1 in a window of its own, shown, with the focus.
struct FocusedBox {
    FocusedBox()
    {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        window.setFont(font);
        edit.setGeometry(0, 0, 53, 22);
        window.resize(60, 30);
        window.show();
        edit.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents(); // exposed: a repaint paints
    }

    QWidget window;
    SpinEdit edit{&window};
};

void repaintFocusedBox(benchmark::State& state)
{
    FocusedBox box;
    SpinEdit& edit = box.edit;
    // Set, not edited: the bound refuses edits only, so the lengths past it
    // can be measured too.
    edit.setText(QString(state.range(0) - 2, u'0') + QStringLiteral("25"));
    for (auto _ : state)
        edit.repaint();
    state.SetComplexityN(state.range(0));
}

void refuseHugePaste(benchmark::State& state)
{
    FocusedBox box;
    box.edit.setText(QStringLiteral("100"));
    QGuiApplication::clipboard()->setText(QString(10'000'000, u'0'));
    for (auto _ : state) {
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(&box.edit, &paste);
        box.edit.repaint();
    }
    if (box.edit.text() != QStringLiteral("100"))
        state.SkipWithError("the paste was not refused");
}

} // namespace

BENCHMARK(repaintFocusedBox)
    ->RangeMultiplier(8)
    ->Range(8, 1 << 21)
    ->Arg(SpinEdit::MaxTextLength)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(refuseHugePaste)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useDesignFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
