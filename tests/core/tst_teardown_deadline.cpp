// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/teardown_deadline.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

// The child's own exit after its teardown, and the program's code the
// deadline ends it with.
constexpr int OwnEnd = 7;
constexpr int ProgramCode = 3;

} // namespace

// Each case runs in a child process, whose end is what the deadline decides.
class TestTeardownDeadline : public QObject {
    Q_OBJECT

private slots:
    void endsTheProcessOnlyWhenTheTeardownOverruns_data();
    void endsTheProcessOnlyWhenTheTeardownOverruns();
};

void TestTeardownDeadline::endsTheProcessOnlyWhenTheTeardownOverruns_data()
{
    QTest::addColumn<int>("teardownMs");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<int>("exitStatus");

    QTest::newRow("teardown within the grace") << 0 << 60'000 << OwnEnd;
    QTest::newRow("teardown that never ends") << 3'600'000 << 50 << ProgramCode;
}

void TestTeardownDeadline::endsTheProcessOnlyWhenTheTeardownOverruns()
{
    QFETCH(int, teardownMs);
    QFETCH(int, graceMs);
    QFETCH(int, exitStatus);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        {
            const std::jthread deadline = teardownDeadline(std::chrono::milliseconds(graceMs), ProgramCode);
            std::this_thread::sleep_for(std::chrono::milliseconds(teardownMs));
        }
        _exit(OwnEnd);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), exitStatus);
}

QTEST_APPLESS_MAIN(TestTeardownDeadline)
#include "tst_teardown_deadline.moc"
