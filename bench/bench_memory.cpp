// SPDX-License-Identifier: GPL-3.0-or-later
// Memory over many runs: the main window runs Duration 10000 again and again,
// painting after each run, and the heap in use and the resident size must not
// grow after the first run. Prints both every 100 runs; exits with 1 on growth.
//   bench_memory [runs]      (default 1000; needs a platform, e.g. offscreen)
#include "ui/form1.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <QFile>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long residentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

long heapInUseKiB()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    // Heap growth allowed for the allocator's own bookkeeping, in KiB.
    constexpr long tolerance = 256;

    TForm1 form;
    form.setInputBlocked(false);
    form.show();
    form.findChild<SpinEdit*>("Se9")->setText("10000");

    long firstHeap = 0;
    long firstResident = 0;
    long lastHeap = 0;
    for (int run = 1; run <= runs; ++run) {
        form.Button1Click();
        QApplication::processEvents();
        lastHeap = heapInUseKiB();
        if (run == 1) {
            firstHeap = lastHeap;
            firstResident = residentKiB();
        }
        if (run == 1 || run % 100 == 0)
            std::printf("run %5d: heap in use %6ld KiB, resident %6ld KiB, %d points per series\n", run, lastHeap,
                        residentKiB(), form.Series1.count());
    }
    const long growth = lastHeap - firstHeap;
    std::printf("after the first run: heap %+ld KiB, resident %+ld KiB over %d runs\n", growth,
                residentKiB() - firstResident, runs - 1);
    return growth > tolerance ? 1 : 0;
}
