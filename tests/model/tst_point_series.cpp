// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/point_series.h"

#include <QTest>

#include <string>
#include <vector>

// Checks a series of points that keeps itself sorted by x, whatever order the points arrive in.
// The first test feeds tables of x values and uses labels, y values and colours derived from the
// arrival number to trace where each point ended up. The others build small series by hand to
// check labels added late, the extremes as points come and go, and the calls to the listeners.
// Clearing a series and filling it again is covered too, since nothing of the old points may
// remain.
class TestPointSeries : public QObject {
    Q_OBJECT

private slots:
    void orderedInsertion_data();
    void orderedInsertion();
    void labelsStayWithTheirPointsAfterUnlabelledOnes();
    void extremesFollowChanges();
    void everyChangeIsNotified();
};

using Doubles = std::vector<double>;
using Ints = std::vector<int>;
// Lets the vectors travel through the test table as QVariant values.
Q_DECLARE_METATYPE(Doubles)
Q_DECLARE_METATYPE(Ints)

void TestPointSeries::orderedInsertion_data()
{
    QTest::addColumn<Doubles>("xs");
    QTest::addColumn<Ints>("indices");       // what each add returned
    // One character per point, so a row can hold at most ten points before the labels become
    // ambiguous.
    QTest::addColumn<std::string>("order");  // labels (the arrival number) in stored order

    QTest::newRow("ascending appends") << Doubles{0, 1, 2} << Ints{0, 1, 2} << std::string("012");
    QTest::newRow("smaller than all goes first") << Doubles{5, 3} << Ints{0, 0} << std::string("10");
    QTest::newRow("into the middle") << Doubles{1, 3, 2} << Ints{0, 1, 1} << std::string("021");
    // The third point has x = 1 and goes behind the first but before x = 2, at index 1; the fourth
    // goes behind both equals, at index 2. The stored order is therefore 0, 2, 3, 1.
    QTest::newRow("equal x keep arrival order") << Doubles{1, 2, 1, 1} << Ints{0, 1, 1, 2}
                                                << std::string("0231");
    QTest::newRow("equal to last appends") << Doubles{1, 2, 2} << Ints{0, 1, 2} << std::string("012");
    QTest::newRow("out of order") << Doubles{3, 1, 2, 2, 0, 5} << Ints{0, 0, 1, 2, 0, 5}
                                  << std::string("412305");
}

void TestPointSeries::orderedInsertion()
{
    QFETCH(Doubles, xs);
    QFETCH(Ints, indices);
    QFETCH(std::string, order);

    PointSeries series;
    Ints returned;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Colour, label and y are all derived from the arrival, so a point whose parts were
        // separated by an insertion shows up below.
        const auto colour = static_cast<std::uint32_t>(i);
        returned.push_back(series.add(xs[i], 10.0 * xs[i], std::to_string(i), colour));
    }
    QCOMPARE(returned, indices);
    QCOMPARE(series.count(), static_cast<int>(xs.size()));
    std::string stored;
    for (int i = 0; i < series.count(); ++i) {
        stored += series.label(i);
        // y and the colour travel with their point.
        const auto arrival = static_cast<std::size_t>(std::stoi(series.label(i)));
        QCOMPARE(series.x(i), xs[arrival]);
        QCOMPARE(series.y(i), 10.0 * xs[arrival]);
        QCOMPARE(series.colour(i), static_cast<std::uint32_t>(arrival));
        if (i > 0)
            QVERIFY(series.x(i - 1) <= series.x(i));
    }
    QCOMPARE(stored, order);
}

void TestPointSeries::labelsStayWithTheirPointsAfterUnlabelledOnes()
{
    PointSeries series;
    series.add(2, 0, {}, PointSeries::NoColour);
    series.add(3, 0, {}, PointSeries::NoColour);
    // The first label arrives when two unlabelled points are already stored, and this point goes
    // in front of them. By x the labels then read: none, "a", none, none, "b".
    series.add(1, 0, "a", PointSeries::NoColour);
    series.add(0, 0, {}, PointSeries::NoColour);
    series.add(4, 0, "b", PointSeries::NoColour);
    const std::vector<std::string> expected{"", "a", "", "", "b"};
    for (int i = 0; i < series.count(); ++i)
        QCOMPARE(series.label(i), expected[static_cast<std::size_t>(i)]);

    series.clear();
    // Index 0 is reused after the clear and must not inherit an old label.
    series.add(0, 0, {}, PointSeries::NoColour);
    QVERIFY(series.label(0).empty());
}

void TestPointSeries::extremesFollowChanges()
{
    PointSeries series;
    // An empty series reports 0 for its extremes.
    QCOMPARE(series.minX(), 0.0);
    QCOMPARE(series.maxY(), 0.0);

    series.add(2, 5, {}, PointSeries::NoColour);
    QCOMPARE(series.minY(), 5.0);
    QCOMPARE(series.maxY(), 5.0);

    series.add(4, -1, {}, PointSeries::NoColour);
    series.add(1, 9, {}, PointSeries::NoColour);
    QCOMPARE(series.minX(), 1.0);
    QCOMPARE(series.maxX(), 4.0);
    QCOMPARE(series.minY(), -1.0);
    QCOMPARE(series.maxY(), 9.0);

    // The extremes return to 0, but that 0 must not count as a point: after adding x = 7 the
    // minimum is 7, not 0.
    series.clear();
    QCOMPARE(series.count(), 0);
    QCOMPARE(series.minX(), 0.0);
    QCOMPARE(series.maxX(), 0.0);
    QCOMPARE(series.minY(), 0.0);
    QCOMPARE(series.maxY(), 0.0);

    series.add(7, 3, {}, PointSeries::NoColour);
    QCOMPARE(series.minX(), 7.0);
    QCOMPARE(series.maxX(), 7.0);
    QCOMPARE(series.maxY(), 3.0);
}

void TestPointSeries::everyChangeIsNotified()
{
    // Declared outside the inner block, because the listeners capture them by reference and one is
    // called while the series is being destroyed.
    int changes = 0;
    int destroyed = 0;
    {
        PointSeries series;
        series.setChangeListener([&] { ++changes; });
        series.setDestroyListener([&] { ++destroyed; });
        series.add(0, 1, {}, PointSeries::NoColour);
        series.add(1, 2, "label", 0xFF);
        series.clear();
        // Clearing an already empty series notifies as well: two adds and two clears make 4.
        series.clear();
        QCOMPARE(changes, 4);
        QCOMPARE(destroyed, 0);
    }
    // Destruction calls its own listener once and does not count as a change.
    QCOMPARE(changes, 4);
    QCOMPARE(destroyed, 1);
}

QTEST_GUILESS_MAIN(TestPointSeries)
#include "tst_point_series.moc"
