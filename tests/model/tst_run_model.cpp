// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_model.h"

#include <QTest>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Draws what the test says and records every bound asked for.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::function<std::int64_t(std::int64_t)> answer = [](std::int64_t) { return 0; })
        : m_answer(std::move(answer))
    {
    }
    void reseed() override { m_reseedsBeforeFirstDraw += m_bounds.empty() ? 1 : 0; ++m_reseeds; }
    std::int64_t draw(std::int64_t bound) override
    {
        m_bounds.push_back(bound);
        return m_answer(bound);
    }

    std::vector<std::int64_t> m_bounds;
    int m_reseeds = 0;
    int m_reseedsBeforeFirstDraw = 0;

private:
    std::function<std::int64_t(std::int64_t)> m_answer;
};

// Bit-for-bit: QCOMPARE on doubles would forgive the last bits.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

std::uint16_t x87ControlWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

ParameterSet frozen(std::int32_t n1, std::int32_t n2)
{
    // With every coefficient 0 the state never moves, so each step observes it again.
    return ParameterSet{n1, n2, 0, 0, 0, 0, 0, 0, 0};
}

} // namespace

class TestRunModel : public QObject {
    Q_OBJECT

private slots:
    void defaultRun();
    void callersPrecisionLeavesTheBits_data();
    void callersPrecisionLeavesTheBits();
    void drawsRequested();
    void pointsCarryNoLabelAndNoColour();
    void carpSteps_data();
    void carpSteps();
    void noiseWidthRoundsTiesToEven_data();
    void noiseWidthRoundsTiesToEven();
    void observationSubtractsTheDraw();
    void shortRuns_data();
    void shortRuns();
    void unboundedGrowthEndsInTheError_data();
    void unboundedGrowthEndsInTheError();
    void runAfterErrorStartsAfresh();
    void eachRunReseeds();
    void programSourceStaysBelowBound_data();
    void programSourceStaysBelowBound();
};

void TestRunModel::defaultRun()
{
    PointSeries carps, crucians;
    ScriptedRandom random;
    RunModel(ParameterSet{}, carps, crucians, random);

    QCOMPARE(carps.count(), 101);
    QCOMPARE(crucians.count(), 101);
    for (int i = 0; i < 101; ++i) {
        QCOMPARE(carps.x(i), double(i));
        QCOMPARE(crucians.x(i), double(i));
    }
    QCOMPARE(bits(carps.y(0)), bits(100.0));
    QCOMPARE(bits(crucians.y(0)), bits(100.0));

    // The first step: dN1 = -24, dN2 = -22, so the state is 76 and 78, both with r = 8.
    QCOMPARE(random.m_bounds[0], 8);
    QCOMPARE(random.m_bounds[1], 8);
    QCOMPARE(bits(carps.y(1)), bits(79.8));
    QCOMPARE(bits(crucians.y(1)), bits(81.9));

    // After 100 steps the carps die out and the crucian carps near 80; with q = 0
    // every plotted value is 1.05 times the state.
    QCOMPARE(random.m_bounds[2 * 99], 0);
    QCOMPARE(random.m_bounds[2 * 99 + 1], 8);
    QVERIFY(qAbs(carps.y(100) / 1.05 - 0.09914) < 1e-5);
    QVERIFY(qAbs(crucians.y(100) / 1.05 - 78.164) < 1e-3);
    // Bit for bit, as an exact rational evaluation of the same formulas gives them.
    QCOMPARE(bits(carps.y(100)), bits(0.10409230329234652));
    QCOMPARE(bits(crucians.y(100)), bits(82.07219228599789));
}

// The precision control of the caller's thread (Windows x64 starts threads at
// 53 bits) changes neither a bit of the run nor, afterwards, the caller's word.
void TestRunModel::callersPrecisionLeavesTheBits_data()
{
    QTest::addColumn<std::uint16_t>("precisionControl");
    QTest::newRow("24 bits") << std::uint16_t(0x000);
    QTest::newRow("53 bits") << std::uint16_t(0x200);
    QTest::newRow("64 bits") << std::uint16_t(0x300);
}

void TestRunModel::callersPrecisionLeavesTheBits()
{
    QFETCH(std::uint16_t, precisionControl);
    const std::uint16_t before = x87ControlWord();
    const std::uint16_t callers = (before & ~0x300) | precisionControl;
    PointSeries carps, crucians;
    ScriptedRandom random;
    setX87ControlWord(callers);
    RunModel(ParameterSet{}, carps, crucians, random);
    const std::uint16_t after = x87ControlWord();
    setX87ControlWord(before);

    QCOMPARE(after, callers);
    QCOMPARE(bits(carps.y(100)), bits(0.10409230329234652));
    QCOMPARE(bits(crucians.y(100)), bits(82.07219228599789));
}

void TestRunModel::drawsRequested()
{
    ParameterSet params;
    params.Duration = 5;
    PointSeries carps, crucians;
    ScriptedRandom random;
    RunModel(params, carps, crucians, random);

    QCOMPARE(random.m_reseeds, 1);
    QCOMPARE(random.m_reseedsBeforeFirstDraw, 1);
    // Two draws a step, carps first, the last step's included; r = round(0.1 x N).
    const std::vector<std::int64_t> expected{8, 8, 6, 7, 5, 6, 5, 5, 4, 5, 4, 5};
    QCOMPARE(random.m_bounds, expected);
}

void TestRunModel::pointsCarryNoLabelAndNoColour()
{
    PointSeries carps, crucians;
    carps.add(-1, 5, "stale", 0xFF);
    ScriptedRandom random;
    RunModel(ParameterSet{}, carps, crucians, random);
    for (const PointSeries* series : {&carps, &crucians}) {
        for (int i = 0; i < series->count(); ++i) {
            QVERIFY(series->label(i).empty());
            QCOMPARE(series->colour(i), PointSeries::NoColour);
        }
    }
    QCOMPARE(carps.x(0), 0.0);
}

// The carp points at x = 1 and 2, bit for bit as reference_run.py gives them,
// with every draw 0.
void TestRunModel::carpSteps_data()
{
    QTest::addColumn<ParameterSet>("params");
    QTest::addColumn<double>("carpAtOne");
    QTest::addColumn<double>("carpAtTwo");

    ParameterSet reflected;
    reflected.m1 = 0.1;
    // dN1 = -114 takes N1 to -14, reflected to 14: r = 1, so q = 0 for any draw.
    QTest::newRow("reflection to the absolute value") << reflected << 14.7 << 11.2308;

    ParameterSet floored;
    floored.N1Start = 1000;
    floored.m1 = 1;
    // dN1 of about -10^5 takes N1 below -1000: it becomes 0 and stays 0.
    QTest::newRow("below the floor becomes zero") << floored << 0.0 << 0.0;

    // N1 is exactly -1000 after the first step: not below the floor, so it is
    // reflected to 1000.
    const ParameterSet atFloor{20, 499, 0.99, 0.02, 0.01, 0.8, 0.80, 0.01, 100};
    QTest::newRow("exactly -1000 is reflected") << atFloor << 1050.0 << 0.0;

    // Rounding y1 x N1 to double before multiplying by N2, or N1 x N2 first,
    // moves the second point.
    const ParameterSet bracketed{10, 120, 0.11, 0.71, 1.92, 0.09, 0.46, 0.18, 100};
    QTest::newRow("(y x N1) x N2 in extended precision") << bracketed << 6.174000000000001 << 9.47709;
}

Q_DECLARE_METATYPE(ParameterSet)

void TestRunModel::carpSteps()
{
    QFETCH(ParameterSet, params);
    QFETCH(double, carpAtOne);
    QFETCH(double, carpAtTwo);
    PointSeries carps, crucians;
    ScriptedRandom random;
    RunModel(params, carps, crucians, random);
    QCOMPARE(bits(carps.y(1)), bits(carpAtOne));
    QCOMPARE(bits(carps.y(2)), bits(carpAtTwo));
    if (carpAtOne == 0.0) {
        for (int i = 1; i < carps.count(); ++i)
            QCOMPARE(bits(carps.y(i)), bits(0.0));
    }
}

void TestRunModel::noiseWidthRoundsTiesToEven_data()
{
    QTest::addColumn<std::int32_t>("state");
    QTest::addColumn<std::int64_t>("bound");

    QTest::newRow("0.5 to 0") << 5 << std::int64_t(0);
    QTest::newRow("1.4 to 1") << 14 << std::int64_t(1);
    QTest::newRow("1.5 to 2") << 15 << std::int64_t(2);
    QTest::newRow("2.5 to 2") << 25 << std::int64_t(2);
    QTest::newRow("3.5 to 4") << 35 << std::int64_t(4);
    QTest::newRow("8.5 to 8") << 85 << std::int64_t(8);
    QTest::newRow("zero") << 0 << std::int64_t(0);
    QTest::newRow("a billion") << 1000000000 << std::int64_t(100000000);
}

void TestRunModel::noiseWidthRoundsTiesToEven()
{
    QFETCH(std::int32_t, state);
    QFETCH(std::int64_t, bound);
    PointSeries carps, crucians;
    ScriptedRandom random;
    RunModel(frozen(state, state), carps, crucians, random);
    QCOMPARE(random.m_bounds, std::vector<std::int64_t>({bound, bound}));
}

void TestRunModel::observationSubtractsTheDraw()
{
    ParameterSet params = frozen(25, 1000000000);
    params.Duration = 3;
    PointSeries carps, crucians;
    ScriptedRandom random([](std::int64_t bound) { return bound - 1; });
    RunModel(params, carps, crucians, random);

    QCOMPARE(random.m_bounds.size(), std::size_t(8));
    // 1.05 x 25 - 1 and 1.05 x 10^9 - (10^8 - 1); the first points carry no noise.
    QCOMPARE(bits(carps.y(0)), bits(25.0));
    QCOMPARE(bits(crucians.y(0)), bits(1e9));
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(bits(carps.y(i)), bits(25.25));
        QCOMPARE(bits(crucians.y(i)), bits(950000001.0));
    }
}

void TestRunModel::shortRuns_data()
{
    QTest::addColumn<std::int32_t>("duration");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("draws");

    QTest::newRow("negative duration") << -1 << 0 << 0;
    QTest::newRow("most negative duration") << INT32_MIN << 0 << 0;
    QTest::newRow("zero duration") << 0 << 1 << 2;
    QTest::newRow("one step") << 1 << 2 << 4;
}

void TestRunModel::shortRuns()
{
    QFETCH(std::int32_t, duration);
    QFETCH(int, points);
    QFETCH(int, draws);
    ParameterSet params;
    params.N1Start = 300;
    params.N2Start = 200;
    params.Duration = duration;
    PointSeries carps, crucians;
    carps.add(0, 1, {}, PointSeries::NoColour);
    crucians.add(0, 1, {}, PointSeries::NoColour);
    ScriptedRandom random;
    RunModel(params, carps, crucians, random);

    QCOMPARE(random.m_reseeds, 1);
    QCOMPARE(carps.count(), points);
    QCOMPARE(crucians.count(), points);
    QCOMPARE(int(random.m_bounds.size()), draws);
    if (points > 0) {
        QCOMPARE(carps.y(0), 300.0);
        QCOMPARE(crucians.y(0), 200.0);
    }
}

void TestRunModel::unboundedGrowthEndsInTheError_data()
{
    QTest::addColumn<std::int32_t>("duration");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("points");

    QTest::newRow("793 steps end normally") << 793 << false << 794;
    QTest::newRow("794 steps fail in the last") << 794 << true << 795;
    QTest::newRow("longer runs fail at the same step") << 10000 << true << 795;
}

void TestRunModel::unboundedGrowthEndsInTheError()
{
    QFETCH(std::int32_t, duration);
    QFETCH(bool, fails);
    QFETCH(int, points);
    ParameterSet params;
    params.m1 = 0;
    params.Duration = duration;
    PointSeries carps, crucians;
    ScriptedRandom random;

    bool failed = false;
    try {
        RunModel(params, carps, crucians, random);
    } catch (const InvalidOperationError& error) {
        failed = true;
        QCOMPARE(error.what(), "Invalid floating point operation");
    }
    QCOMPARE(failed, fails);
    QCOMPARE(carps.count(), points);
    QCOMPARE(crucians.count(), points);
    QCOMPARE(carps.x(points - 1), double(points - 1));
    // The carps' draw of the failing step is the one never made.
    QCOMPARE(int(random.m_bounds.size()), fails ? 2 * points - 2 : 2 * points);
    // Widths beyond 2^53 keep the 64-bit significand of 0.1 x N1 (reference_run.py),
    // after 700, 793 and 794 steps.
    QCOMPARE(random.m_bounds[2 * 699], std::int64_t(37891579961005286));
    QCOMPARE(random.m_bounds[2 * 792], std::int64_t(8550434491155510068));
    QCOMPARE(random.m_bounds[2 * 793], std::int64_t(9063460560624839885));
}

void TestRunModel::runAfterErrorStartsAfresh()
{
    ParameterSet growing;
    growing.m1 = 0;
    growing.Duration = 900;
    PointSeries carps, crucians, freshCarps, freshCrucians;
    ScriptedRandom random;
    QVERIFY_THROWS_EXCEPTION(InvalidOperationError, RunModel(growing, carps, crucians, random));

    RunModel(ParameterSet{}, carps, crucians, random);
    RunModel(ParameterSet{}, freshCarps, freshCrucians, random);
    QCOMPARE(carps.count(), 101);
    for (int i = 0; i < carps.count(); ++i) {
        QCOMPARE(bits(carps.y(i)), bits(freshCarps.y(i)));
        QCOMPARE(bits(crucians.y(i)), bits(freshCrucians.y(i)));
    }
}

// The program's own source, seeded from the time of day to the millisecond.
void TestRunModel::eachRunReseeds()
{
    PointSeries first, second, crucians;
    RunModel(ParameterSet{}, first, crucians);
    QTest::qSleep(5);
    RunModel(ParameterSet{}, second, crucians);
    bool differ = false;
    for (int i = 0; i < first.count(); ++i)
        differ = differ || first.y(i) != second.y(i);
    QVERIFY(differ);
}

void TestRunModel::programSourceStaysBelowBound_data()
{
    QTest::addColumn<std::int64_t>("bound");
    QTest::newRow("negative") << std::int64_t(-5);
    QTest::newRow("zero") << std::int64_t(0);
    QTest::newRow("one") << std::int64_t(1);
    QTest::newRow("two") << std::int64_t(2);
    QTest::newRow("eight") << std::int64_t(8);
    QTest::newRow("largest") << INT64_MAX;
}

void TestRunModel::programSourceStaysBelowBound()
{
    QFETCH(std::int64_t, bound);
    ClockSeededRandom random;
    random.reseed();
    std::int64_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t q = random.draw(bound);
        QVERIFY(q >= 0);
        QVERIFY(bound <= 1 ? q == 0 : q < bound);
        largest = std::max(largest, q);
    }
    if (bound == 8)
        QCOMPARE(largest, std::int64_t(7));
}

QTEST_GUILESS_MAIN(TestRunModel)
#include "tst_run_model.moc"
