// SPDX-License-Identifier: GPL-3.0-or-later
// A rule that must hold for a while, checked at every turn of the event loop
// throughout that while: a fault that comes late still shows, where a check
// after a wait would pass it by.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QString>
#include <QTest>

// Milliseconds into the while at the condition's first miss; -1 where it held throughout.
template <typename Condition>
qint64 firstMissWithin(int ms, Condition condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (!condition())
            return elapsed.elapsed();
        if (elapsed.hasExpired(ms))
            return -1;
        // No sleep between turns, unlike QTest::qWait: a timer runs when it is due.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

#define VERIFY_HOLDS_FOR(expr, ms)                                                                  \
    do {                                                                                            \
        const qint64 missedAt = firstMissWithin((ms), [&] { return static_cast<bool>(expr); });     \
        QVERIFY2(missedAt < 0,                                                                      \
            qPrintable(QStringLiteral("'%1' missed %2 ms into %3 ms").arg(#expr).arg(missedAt).arg(ms))); \
    } while (false)
