// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's axis rules without a window: ranges, margins, pixels, label
// steps and texts, and the plot area's place.
#include "core/fonts.h"
#include "ui/chart_geometry.h"
#include "ui/population_chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include <cmath>

using Points = QList<QPointF>;
using Values = QList<double>;

Q_DECLARE_METATYPE(AxisRange)

char* toString(const AxisRange& range)
{
    // QCOMPARE calls this overload to print a range that differs. The text is allocated on the
    // heap, and QTest frees it after reporting.
    return QTest::toString(QStringLiteral("%1..%2").arg(range.minimum).arg(range.maximum));
}

namespace {

void fill(PointSeries& series, const Points& points)
{
    // Appends to whatever the series already holds. The text and the colour stay unset because the
    // ranges depend on the positions alone.
    for (const QPointF& p : points)
        series.add(p.x(), p.y(), {}, PointSeries::NoColour);
}

} // namespace

// Qt Test pairs the slots by name: X_data() fills a table and X() runs once for each of its rows,
// fetching the columns by the names given there. A slot named like the function it tests hides
// that function inside the class, hence the :: in those calls.
class TestChartGeometry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ranges_data();
    void ranges();
    void pixelMargins_data();
    void pixelMargins();
    void pixel_data();
    void pixel();
    void labelStep_data();
    void labelStep();
    void labelValues_data();
    void labelValues();
    void formatLabel_data();
    void formatLabel();
    void layout_data();
    void layout();
};

void TestChartGeometry::initTestCase()
{
    // The layout rows count on text widths in Liberation Sans, so the fonts are set up here,
    // before the first test function runs.
    useDesignFonts();
}

void TestChartGeometry::ranges_data()
{
    QTest::addColumn<Points>("first");
    QTest::addColumn<Points>("second");
    QTest::addColumn<AxisRange>("horizontal");
    QTest::addColumn<AxisRange>("fromZero");
    QTest::addColumn<AxisRange>("automatic");

    // With no points the ranges must come out as 0..0, not as leftover start values of a search
    // for the minimum and maximum.
    QTest::newRow("no points") << Points{} << Points{} << AxisRange{0, 0} << AxisRange{0, 0}
                               << AxisRange{0, 0};
    // The empty first series must not pull zero into the result: x starts at 3 and the automatic y
    // range at 5.
    QTest::newRow("an empty series takes no part")
        << Points{} << Points{{3, 20}, {7, 5}} << AxisRange{3, 7} << AxisRange{0, 20} << AxisRange{5, 20};
    // The x range takes its minimum 0 from the first series and its maximum 9 from the second, so
    // the extent has to be gathered over both.
    QTest::newRow("extremes from both series")
        << Points{{0, 10}, {4, 90}} << Points{{1, 50}, {9, 30}} << AxisRange{0, 9} << AxisRange{0, 90}
        << AxisRange{10, 90};
    QTest::newRow("one point") << Points{{0, 100}} << Points{} << AxisRange{0, 0} << AxisRange{0, 100}
                               << AxisRange{100, 100};
    // The highest value, -5, lies below the fixed minimum 0. The maximum is raised to that
    // minimum, giving 0..0 instead of a range that runs backwards.
    QTest::newRow("values below the fixed minimum")
        << Points{{2, -5}} << Points{} << AxisRange{2, 2} << AxisRange{0, 0} << AxisRange{-5, -5};
}

void TestChartGeometry::ranges()
{
    QFETCH(Points, first);
    QFETCH(Points, second);
    PointSeries a, b;
    fill(a, first);
    fill(b, second);
    const PointSeries* series[] = {&a, &b};
    const DataExtent extent = dataExtent(series);

    QFETCH(AxisRange, horizontal);
    QFETCH(AxisRange, fromZero);
    QFETCH(AxisRange, automatic);
    QCOMPARE(horizontalRange(extent), horizontal);
    // A given minimum replaces the data's own lowest value; std::nullopt below leaves the range to
    // the data at both ends.
    QCOMPARE(verticalRange(extent, 0.0), fromZero);
    QCOMPARE(verticalRange(extent, std::nullopt), automatic);
}

void TestChartGeometry::pixelMargins_data()
{
    QTest::addColumn<AxisRange>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<AxisRange>("expected");

    // The margins leave 560 - 5 - 5 = 550 pixels for 100 units, so 5 pixels are worth 500 / 550,
    // about 0.91, added at each end.
    QTest::newRow("both ends") << AxisRange{0, 100} << 560 << 5 << 5
                               << AxisRange{-500.0 / 550, 100 + 500.0 / 550};
    // Only one margin is taken off: 2000 units on 195 pixels make 5 pixels worth 10000 / 195,
    // about 51.3, and the minimum stays at 0.
    QTest::newRow("top end only") << AxisRange{0, 2000} << 200 << 0 << 5
                                  << AxisRange{0, 2000 + 10000.0 / 195};
    // A range of no width gives no units per pixel to convert a margin with, so it comes back
    // unchanged.
    QTest::newRow("zero range stays") << AxisRange{7, 7} << 560 << 5 << 5 << AxisRange{7, 7};
    // The margins use up all 10 pixels and leave none for the data; widening would divide by zero.
    QTest::newRow("axis no longer than its margins")
        << AxisRange{0, 100} << 10 << 5 << 5 << AxisRange{0, 100};
}

void TestChartGeometry::pixelMargins()
{
    QFETCH(AxisRange, data);
    QFETCH(int, length);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(AxisRange, expected);

    const AxisRange widened = withPixelMargins(data, length, low, high);
    QCOMPARE(widened.minimum, expected.minimum);
    QCOMPARE(widened.maximum, expected.maximum);
    // Rows whose range stays as it was have no margins to find in pixels, so they end here.
    if (widened == data)
        return;
    // The data's ends land exactly the margins inside the axis' ends.
    const AxisScale across{widened, 40, length, false};
    QCOMPARE(across.pixel(data.minimum), 40 + low);
    QCOMPARE(across.pixel(data.maximum), 40 + length - high);
    // A vertical axis has its origin at the bottom and its pixels decrease with the value. In the
    // first row 0 lands on 295 and 100 on -255.
    const AxisScale upwards{widened, 300, length, true};
    QCOMPARE(upwards.pixel(data.minimum), 300 - low);
    QCOMPARE(upwards.pixel(data.maximum), 300 - length + high);
}

void TestChartGeometry::pixel_data()
{
    QTest::addColumn<AxisRange>("range");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // Axes 200 pixels long with their origin at 50.
    QTest::newRow("left end") << AxisRange{0, 100} << false << 0.0 << 50;
    QTest::newRow("right end") << AxisRange{0, 100} << false << 100.0 << 250;
    // 5 of 400 units on 200 pixels is 2.5, which rounds to 3 and gives 53; 4.99 in the next row is
    // 2.495 and gives 52.
    QTest::newRow("half a pixel rounds away from the origin") << AxisRange{0, 400} << false << 5.0 << 53;
    QTest::newRow("just below half a pixel") << AxisRange{0, 400} << false << 4.99 << 52;
    QTest::newRow("vertical grows upwards") << AxisRange{0, 100} << true << 25.0 << 0;
    QTest::newRow("vertical top") << AxisRange{0, 100} << true << 100.0 << -150;
    // Values outside the range are not pulled to the axis' ends: -10 is 20 pixels before the
    // origin, at 30.
    QTest::newRow("outside the range") << AxisRange{0, 100} << false << -10.0 << 30;
    QTest::newRow("zero range: horizontal middle") << AxisRange{3, 3} << false << 3.0 << 150;
    // With no width to scale by, the value is ignored and half the length is used: 50 - 100 = -50
    // on a vertical axis.
    QTest::newRow("zero range: any value at the middle") << AxisRange{3, 3} << true << 1e9 << -50;
    // Converting NaN or a huge double to int is undefined in C++, so the distance from the origin
    // has to be limited first. These two rows pin the limit at 1 << 20 pixels, with NaN going to
    // the low side.
    QTest::newRow("not a number lands far off") << AxisRange{0, 100} << false << std::nan("") << 50 - (1 << 20);
    QTest::newRow("huge values stay in range") << AxisRange{0, 1} << false << 1e300 << 50 + (1 << 20);
}

void TestChartGeometry::pixel()
{
    QFETCH(AxisRange, range);
    QFETCH(bool, vertical);
    QFETCH(double, value);
    QFETCH(int, expected);
    const AxisScale axis{range, 50, 200, vertical};
    QCOMPARE(axis.pixel(value), expected);
}

void TestChartGeometry::labelStep_data()
{
    QTest::addColumn<AxisRange>("range");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("room"); // per label; 0: six pixels a character of its text
    QTest::addColumn<double>("expected");

    // Each label needs room + a 10-pixel gap.
    QTest::newRow("one times ten") << AxisRange{0, 100} << 560 << 20 << 10.0;
    // Steps are 1, 2 or 5 times a power of ten, and the smallest that fits wins. Here a step of 1
    // gives 20 pixels, less than the 30 needed, while 2 gives 40.
    QTest::newRow("two") << AxisRange{0, 100} << 2000 << 20 << 2.0;
    QTest::newRow("five") << AxisRange{0, 100} << 1000 << 20 << 5.0;
    // A step of 10 leaves exactly 30 pixels for the 30 needed, so the comparison must include
    // equality.
    QTest::newRow("an exact fit is enough") << AxisRange{0, 100} << 300 << 20 << 10.0;
    QTest::newRow("fractions") << AxisRange{0, 1} << 500 << 20 << 0.1;
    QTest::newRow("large values") << AxisRange{0, 1e6} << 200 << 11 << 200000.0;
    QTest::newRow("margined range") << AxisRange{-0.9, 100.9} << 560 << 20 << 10.0;
    // A step of 200 gives 20 pixels, enough for "0" (6 + 10) but not for "10,000" (36 + 10 = 46).
    // A step of 500 gives 50.
    QTest::newRow("the widest label decides") << AxisRange{0, 10000} << 1000 << 0 << 500.0;
    // The ends "0" and "1" would fit a step of 0.2, which gives 20 pixels, but "0.2" needs 18 + 10
    // = 28. The labels in between have to be measured too.
    QTest::newRow("decimals of the step count") << AxisRange{0, 1} << 100 << 0 << 0.5;
    // Even a step of 100 leaves only 50 of the 110 pixels needed. The step still goes no further
    // than the range, so both ends keep a label.
    QTest::newRow("labels wider than the axis") << AxisRange{0, 100} << 50 << 100 << 100.0;
    // In this row and the next two no step can be worked out, and 0 says so.
    QTest::newRow("zero range") << AxisRange{5, 5} << 560 << 20 << 0.0;
    QTest::newRow("no length") << AxisRange{0, 100} << 0 << 20 << 0.0;
    QTest::newRow("infinite range") << AxisRange{0, HUGE_VAL} << 500 << 20 << 0.0;
}

void TestChartGeometry::labelStep()
{
    QFETCH(AxisRange, range);
    QFETCH(int, length);
    QFETCH(int, room);
    // Stands in for font metrics, so the expected steps do not depend on a font.
    const auto labelRoom = [room](double value) {
        return room > 0 ? room : 6 * static_cast<int>(::formatLabel(value, QLocale::c()).size());
    };
    QFETCH(double, expected);
    QCOMPARE(::labelStep(range, length, labelRoom, 10), expected);
}

void TestChartGeometry::labelValues_data()
{
    QTest::addColumn<AxisRange>("range");
    QTest::addColumn<double>("step");
    QTest::addColumn<Values>("expected");

    QTest::newRow("both ends included") << AxisRange{0, 100} << 20.0 << Values{0, 20, 40, 60, 80, 100};
    // Labels are multiples of the step and do not count from the minimum, so they start at 0, not
    // at -0.9.
    QTest::newRow("inside a margined range") << AxisRange{-0.9, 100.9} << 50.0 << Values{0, 50, 100};
    // In doubles 0.7 / 0.1 comes out just below 7, so rounding down without a tolerance would lose
    // the last label.
    QTest::newRow("fractional ends kept") << AxisRange{0.3, 0.7} << 0.1 << Values{0.3, 0.4, 0.5, 0.6, 0.7};
    QTest::newRow("zero range: its value alone") << AxisRange{4, 4} << 0.0 << Values{4};
    QTest::newRow("no multiple inside") << AxisRange{0.2, 0.3} << 1.0 << Values{};
    QTest::newRow("no step") << AxisRange{0, 100} << 0.0 << Values{};
    // This step would ask for a billion labels; the result is empty instead.
    QTest::newRow("step far too fine") << AxisRange{0, 1} << 1e-9 << Values{};
}

void TestChartGeometry::labelValues()
{
    QFETCH(AxisRange, range);
    QFETCH(double, step);
    QFETCH(Values, expected);
    const std::vector<double> values = ::labelValues(range, step);
    // Must come before the loop: a mismatch returns here, which keeps the indexing below within
    // bounds.
    QCOMPARE(values.size(), static_cast<std::size_t>(expected.size()));
    // qFuzzyCompare is of no use when one side is 0, which several rows expect, so 1 is added to
    // both sides.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(qFuzzyCompare(1 + values[static_cast<std::size_t>(i)], 1 + expected[i]),
                 qPrintable(QString::number(values[static_cast<std::size_t>(i)])));
}

void TestChartGeometry::formatLabel_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QTest::newRow("zero") << c << 0.0 << QStringLiteral("0");
    QTest::newRow("below a thousand") << c << 100.0 << QStringLiteral("100");
    QTest::newRow("thousands and a decimal") << c << 1234.5 << QStringLiteral("1,234.5");
    QTest::newRow("millions") << c << 1234567.0 << QStringLiteral("1,234,567");
    QTest::newRow("three decimals at most") << c << 0.12345 << QStringLiteral("0.123");
    // Rounding gives 1.000, and the trailing zeros and the separator are dropped.
    QTest::newRow("rounds to three decimals") << c << 0.9996 << QStringLiteral("1");
    QTest::newRow("noise of a step multiple") << c << 0.30000000000000004 << QStringLiteral("0.3");
    QTest::newRow("negative") << c << -1500.0 << QStringLiteral("-1,500");
    // Rounding leaves a negative zero, whose sign must not show.
    QTest::newRow("negative that rounds to zero") << c << -0.0001 << QStringLiteral("0");
    // 1e20 is above the largest 64-bit integer, about 9.2e18, so the text cannot be made by way of
    // one.
    QTest::newRow("beyond 64 bits") << c << 1e20 << QStringLiteral("100,000,000,000,000,000,000");
    // Russian groups digits with a no-break space, written as an escape because it looks like a
    // plain space in the source.
    QTest::newRow("russian separators") << russian << 1234.5 << QStringLiteral("1\u00A0234,5");
    QTest::newRow("russian millions") << russian << 12345678.25 << QStringLiteral("12\u00A0345\u00A0678,25");
    QTest::newRow("russian fraction") << russian << 0.5 << QStringLiteral("0,5");
}

void TestChartGeometry::formatLabel()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::formatLabel(value, locale), expected);
}

void TestChartGeometry::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<AxisRange>("x");
    QTest::addColumn<AxisRange>("y");
    QTest::addColumn<QRect>("plot");

    // Sides 3 % of the width and top and bottom 4 % of the height, rounded;
    // the widest left label ("1,400" 27 pixels, "0" 6) and the labels' height
    // (12) in Liberation Sans at 11 pixels; 7 from a frame line to a label.
    const auto lines = [](int left, int top, int right, int bottom) {
        // A QRect made from two points includes both corners, so its width is right - left + 1.
        // That is why the rows count from 631 and 270 for a 632 x 271 window.
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    // 3 % of 632 is 18.96, so 19, and 4 % of 271 is 10.84, so 11. The only left label is "0",
    // which puts the plot at 32 to 612 across and 11 to 240 down.
    QTest::newRow("empty at the designed size")
        << QSize(632, 271) << AxisRange{} << AxisRange{} << lines(19 + 6 + 7, 11, 631 - 19, 270 - 11 - 7 - 12);
    QTest::newRow("a default run") << QSize(632, 271) << AxisRange{0, 100} << AxisRange{0, 1543.7}
                                   << lines(19 + 27 + 7, 11, 631 - 19, 270 - 11 - 7 - 12);
    QTest::newRow("the longest run maximised") << QSize(1920, 940) << AxisRange{0, 10000}
                                               << AxisRange{0, 98765.4}
                                               << lines(58 + 34 + 7, 38, 1919 - 58, 939 - 38 - 7 - 12);
    QTest::newRow("one step") << QSize(632, 271) << AxisRange{0, 0} << AxisRange{0, 1050}
                              << lines(19 + 27 + 7, 11, 631 - 19, 270 - 11 - 7 - 12);
    // No room for labels: a plot at the top, one line high, no wider than what is left.
    QTest::newRow("a window too small for anything") << QSize(12, 9) << AxisRange{0, 100}
                                                     << AxisRange{0, 100} << lines(7, 0, 11, 0);
}

void TestChartGeometry::layout()
{
    QFETCH(QSize, size);
    QFETCH(AxisRange, x);
    QFETCH(AxisRange, y);
    QFETCH(QRect, plot);
    const QFontMetrics metrics(PopulationChart::labelFont());
    const QLocale locale = QLocale::c();
    // The horizontal axis gets 5 pixels at both ends, the vertical one only at its top, so the
    // lowest value sits on the bottom frame line. The pixel checks below rely on these numbers.
    const ChartLayout layout =
        layoutChart(size, x, {5, 5}, y, {0, 5}, LabelTexts(PopulationChart::labelFont()), locale);

    QCOMPARE(layout.plot, plot);
    QCOMPARE(layout.horizontal.origin, plot.left());
    // The length is the distance between the frame lines, one less than the pixels they span:
    // lines at 53 and 612 give a width of 560 and a length of 559.
    QCOMPARE(layout.horizontal.length, plot.width() - 1);
    QCOMPARE(layout.vertical.origin, plot.bottom());
    QCOMPARE(layout.vertical.length, plot.height() - 1);
    // The tiny window's plot is 5 by 1 pixels, too small for the margins and labels checked below.
    if (plot.width() < 20 || plot.height() < 20)
        return;

    // A range of no width has a single label at the middle, rounded down: 559 / 2 is 279, so pixel
    // 332 for a plot starting at 53.
    if (x.isEmpty()) {
        QCOMPARE(layout.horizontalLabels, std::vector<double>{x.minimum});
        QCOMPARE(layout.horizontal.pixel(x.minimum), plot.left() + (plot.width() - 1) / 2);
    } else {
        QCOMPARE(layout.horizontal.pixel(x.minimum), plot.left() + 5);
        QCOMPARE(layout.horizontal.pixel(x.maximum), plot.right() - 5);
    }
    if (y.isEmpty()) {
        QCOMPARE(layout.verticalLabels, std::vector<double>{y.minimum});
    } else {
        QCOMPARE(layout.vertical.pixel(y.minimum), plot.bottom());
        QCOMPARE(layout.vertical.pixel(y.maximum), plot.top() + 5);
    }

    // Neighbouring labels keep clear of each other.
    for (std::size_t i = 1; i < layout.verticalLabels.size(); ++i)
        QVERIFY(layout.vertical.pixel(layout.verticalLabels[i - 1]) -
                    layout.vertical.pixel(layout.verticalLabels[i]) >
                metrics.height());
    // Labels are taken as centred on their values, so two neighbours stay apart when their
    // distance exceeds half of both widths together. Starting at 1 skips lists with fewer than two
    // labels.
    for (std::size_t i = 1; i < layout.horizontalLabels.size(); ++i) {
        const double left = layout.horizontalLabels[i - 1], right = layout.horizontalLabels[i];
        const int halfWidths = (metrics.horizontalAdvance(::formatLabel(left, locale)) +
                                metrics.horizontalAdvance(::formatLabel(right, locale))) / 2;
        QVERIFY(layout.horizontal.pixel(right) - layout.horizontal.pixel(left) > halfWidths);
    }
}

// Fonts and their metrics need an application object, which the main function from this macro
// creates before it runs the tests.
QTEST_MAIN(TestChartGeometry)
#include "tst_chart_geometry.moc"
