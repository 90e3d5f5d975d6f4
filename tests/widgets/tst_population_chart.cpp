// SPDX-License-Identifier: GPL-3.0-or-later
// The chart as the user sees it, rendered on the offscreen platform: the empty
// chart, runs of the model, points at the edges, one repaint per run, the
// sprite drawing against plain QPainter circles, and the ticks against the
// frame's lines and the labels as the picture shows them.
#include "core/fonts.h"
#include "model/run_model.h"
#include "tests/common/holds_for.h"
#include "tests/common/main_window_chart.h"
#include "ui/form1.h"
#include "ui/population_chart.h"

#include <QBackingStore>
#include <QFont>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Black = qRgb(0, 0, 0);

// Noise of half its width: runs repeat exactly.
class HalfNoise final : public RandomSource {
public:
    void reseed() override {}
    std::int64_t draw(std::int64_t bound) override { return bound > 1 ? bound / 2 : 0; }
};

ParameterSet runOf(int duration, int carps = 100, int crucians = 100)
{
    ParameterSet params;
    params.Duration = duration;
    params.N1Start = carps;
    params.N2Start = crucians;
    return params;
}

struct Chart : MainWindowChart {
    explicit Chart(QSize size = QSize(632, 271)) : MainWindowChart(size) {}

    void run(const ParameterSet& params)
    {
        HalfNoise noise;
        RunModel(params, carps, crucians, noise);
    }

    // On the screen, its first paint done.
    bool showPainted()
    {
        chart.show();
        if (!QTest::qWaitForWindowExposed(&chart))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    QImage picture() { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QPoint centre(const PointSeries& series, int index) const
    {
        const ChartLayout layout = chart.currentLayout();
        return {layout.horizontal.pixel(series.x(index)), layout.vertical.pixel(series.y(index))};
    }
};

// The smallest rectangle around the pixels of an area that pass a test.
template <typename Test>
QRect inkBox(const QImage& image, const QRect& area, Test test)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect inkBox(const QImage& image, const QRect& area, QRgb colour)
{
    return inkBox(image, area, [colour](QRgb pixel) { return pixel == colour; });
}

// Label text, smoothed at its edges.
bool isText(QRgb pixel)
{
    return qGray(pixel) < 96;
}

// A whole circle of radius 4: its fill at the centre, its outline at the four
// extremes and nothing of it beyond them.
void verifyCircle(const QImage& image, QPoint centre, QRgb fill, QRgb outside)
{
    QCOMPARE(image.pixel(centre), fill);
    for (const QPoint step : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)}) {
        QCOMPARE(image.pixel(centre + 4 * step), Black);
        QCOMPARE(image.pixel(centre + 3 * step), fill);
        if (outside)
            QCOMPARE(image.pixel(centre + 5 * step), outside);
    }
}

bool shows(const QImage& image, QRgb colour)
{
    return !inkBox(image, image.rect(), colour).isNull();
}

// Positions along a line of pixels, first to last, where a test holds.
struct Run {
    int first;
    int last;

    int centre2() const { return first + last; } // twice the centre, kept whole
    friend bool operator==(const Run&, const Run&) = default;
};

char* toString(const Run& run)
{
    return QTest::toString(QStringLiteral("%1..%2").arg(run.first).arg(run.last));
}

template <typename Test>
std::vector<Run> runsOf(int count, Test test, int bridge = 0)
{
    std::vector<Run> runs;
    for (int i = 0; i < count; ++i) {
        if (!test(i))
            continue;
        if (!runs.empty() && i - runs.back().last <= bridge + 1)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// Solid black lines across the middle third of the picture: columns for
// vertical lines, rows for horizontal ones.
std::vector<Run> blackLines(const QImage& image, bool vertical)
{
    const int count = vertical ? image.width() : image.height();
    const int span = vertical ? image.height() : image.width();
    return runsOf(count, [&](int i) {
        for (int j = span / 3; j < 2 * span / 3; ++j)
            if ((vertical ? image.pixel(i, j) : image.pixel(j, i)) != Black)
                return false;
        return true;
    });
}

// The picture beside an axis line: `along` it, and `out` pixels away from it
// beginning at the first pixel past it.
struct BesideAxis {
    const QImage& image;
    bool vertical;
    int base;

    int length() const { return vertical ? image.height() : image.width(); }
    int room() const { return vertical ? base + 1 : image.height() - base; }
    QRgb at(int along, int out) const
    {
        return vertical ? image.pixel(base - out, along) : image.pixel(along, base + out);
    }
};

struct MeasuredTick {
    Run across;
    int length;
};

std::vector<MeasuredTick> ticksBeside(const BesideAxis& axis)
{
    const QRgb grey = qRgb(128, 128, 128);
    std::vector<MeasuredTick> ticks;
    for (const Run& run : runsOf(axis.length(), [&](int i) { return axis.at(i, 0) == grey; })) {
        int length = 0;
        while (length < axis.room() && axis.at(run.first, length) == grey)
            ++length;
        ticks.push_back({run, length});
    }
    return ticks;
}

// Each label's extent along the axis, its glyphs' gaps bridged.
std::vector<Run> labelsBeside(const BesideAxis& axis, int from, int bridge)
{
    return runsOf(
        axis.length(),
        [&](int i) {
            for (int out = from; out < axis.room(); ++out)
                if (isText(axis.at(i, out)))
                    return true;
            return false;
        },
        bridge);
}

// The ticks of one axis, measured: all as wide as the frame's lines, long at
// the labels and three short ones between; the first and the last long one on
// the frame's lines at the axis's ends, each against the middle of its label.
void verifyTicks(const BesideAxis& axis, int line, Run nearEnd, Run farEnd, int slack)
{
    const std::vector<MeasuredTick> ticks = ticksBeside(axis);
    QVERIFY(ticks.size() >= 5);
    int longest = 0;
    for (const MeasuredTick& tick : ticks) {
        QCOMPARE(tick.across.last - tick.across.first + 1, line);
        longest = std::max(longest, tick.length);
    }
    std::vector<Run> major;
    for (const MeasuredTick& tick : ticks)
        if (tick.length == longest)
            major.push_back(tick.across);
    QCOMPARE(ticks.size(), 4 * major.size() - 3);
    QCOMPARE(major.front(), nearEnd);
    QCOMPARE(major.back(), farEnd);
    const std::vector<Run> labels = labelsBeside(axis, longest, 2 * slack);
    QCOMPARE(labels.size(), major.size());
    for (std::size_t i = 0; i < major.size(); ++i)
        QVERIFY2(std::abs(labels[i].centre2() - major[i].centre2()) <= 2 * slack,
                 qPrintable(QString("label %1 at %2, its tick at %3")
                                .arg(i).arg(labels[i].centre2() / 2.0).arg(major[i].centre2() / 2.0)));
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestPopulationChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyChart();
    void defaultRun();
    void populationAtZero();
    void durationZero();
    void secondRunReplacesFirst();
    void oneRepaintPerRun();
    void mainWindowChart();
    void repaintKeepsToItsRegion();
    void seriesAndChartEndInEitherOrder_data();
    void seriesAndChartEndInEitherOrder();
    void seriesEndedFirstIsDropped();
    void labelsFollowTheWidgetLocale();
    void spritesMatchPlainCircles_data();
    void spritesMatchPlainCircles();
    void partialPaintMatchesPlain_data();
    void partialPaintMatchesPlain();
    void bevelIsSharp_data();
    void bevelIsSharp();
    void picturesAfterAnotherScale();
    void ticksOnTheFrameAtEveryScale_data();
    void ticksOnTheFrameAtEveryScale();
};

void TestPopulationChart::initTestCase()
{
    useDesignFonts();
}

void TestPopulationChart::emptyChart()
{
    Chart subject;
    const QImage image = subject.picture();
    const QRect plot = subject.chart.currentLayout().plot;
    const QRgb face = subject.chart.palette().color(QPalette::Button).rgb();

    // The frame, with the axis lines over its left and bottom side.
    for (int x = plot.left() - 1; x <= plot.right(); ++x) {
        QCOMPARE(image.pixel(std::max(x, plot.left()), plot.top()), Black);
        QCOMPARE(image.pixel(x, plot.bottom()), Black);
        QCOMPARE(image.pixel(x, plot.bottom() + 1), Black);
    }
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        QCOMPARE(image.pixel(plot.left() - 1, y), Black);
        QCOMPARE(image.pixel(plot.left(), y), Black);
        QCOMPARE(image.pixel(plot.right(), y), Black);
    }
    // No title above the frame and nothing but grid dots inside it.
    QVERIFY(inkBox(image, QRect(QPoint(1, 1), QPoint(image.width() - 2, plot.top() - 1)), isText).isNull());
    const QRect inside = plot.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            QVERIFY(image.pixel(x, y) == face || image.pixel(x, y) == qRgb(128, 128, 128));

    // One label "0" at the middle of each axis, with its tick and grid line.
    const int middleX = plot.left() + (plot.width() - 1) / 2;
    const int middleY = plot.bottom() - (plot.height() - 1) / 2;
    const QRect below(QPoint(1, plot.bottom() + 2), QPoint(image.width() - 2, image.height() - 2));
    const QRect bottomLabel = inkBox(image, below, isText);
    QVERIFY(!bottomLabel.isNull());
    QVERIFY(qAbs(bottomLabel.center().x() - middleX) <= 1);
    QVERIFY(bottomLabel.width() < 9);
    const QRect leftOf(QPoint(1, 1), QPoint(plot.left() - 2, image.height() - 2));
    const QRect leftLabel = inkBox(image, leftOf, isText);
    QVERIFY(!leftLabel.isNull());
    QVERIFY(qAbs(leftLabel.center().y() - middleY) <= 1);
    QVERIFY(leftLabel.height() < 13);
    QCOMPARE(image.pixel(middleX, plot.bottom() + 5), qRgb(128, 128, 128));
    QCOMPARE(image.pixel(plot.left() - 5, middleY), qRgb(128, 128, 128));
    QVERIFY(!inkBox(image, QRect(middleX, inside.top(), 1, inside.height()), qRgb(128, 128, 128)).isNull());
    QVERIFY(!inkBox(image, QRect(inside.left(), middleY, inside.width(), 1), qRgb(128, 128, 128)).isNull());
}

void TestPopulationChart::defaultRun()
{
    Chart subject;
    subject.run(runOf(100));
    const QImage image = subject.picture();
    const QRect plot = subject.chart.currentLayout().plot;
    const int last = subject.crucians.count() - 1;

    QVERIFY(shows(image, Red));
    QCOMPARE(subject.centre(subject.crucians, 0).x(), plot.left() + 5);
    QCOMPARE(subject.centre(subject.crucians, last).x(), plot.right() - 5);
    // Blue comes last, so its first and last circles lie whole on top.
    const QPoint first = subject.centre(subject.crucians, 0);
    QCOMPARE(image.pixel(first), Blue);
    QCOMPARE(image.pixel(first - QPoint(4, 0)), Black);
    QCOMPARE(image.pixel(first - QPoint(3, 0)), Blue);
    verifyCircle(image, subject.centre(subject.crucians, last), Blue, 0);

    // The highest point of either series, 5 pixels below the top.
    const bool carpsHigher = subject.carps.maxY() > subject.crucians.maxY();
    const PointSeries& higher = carpsHigher ? subject.carps : subject.crucians;
    int highest = 0;
    for (int i = 0; i < higher.count(); ++i)
        if (higher.y(i) > higher.y(highest))
            highest = i;
    const QPoint top = subject.centre(higher, highest);
    QCOMPARE(top.y(), plot.top() + 5);
    QCOMPARE(image.pixel(top.x(), plot.top() + 1), Black);
    QVERIFY(image.pixel(top) == Red || image.pixel(top) == Blue);
}

void TestPopulationChart::populationAtZero()
{
    Chart subject;
    for (const double t : {0.0, 20.0, 40.0}) {
        subject.carps.add(t, 0, {}, PointSeries::NoColour);
        subject.crucians.add(t, 50 + t, {}, PointSeries::NoColour);
    }
    const QImage image = subject.picture();
    const QRect plot = subject.chart.currentLayout().plot;

    for (int i = 0; i < subject.carps.count(); ++i) {
        const QPoint centre = subject.centre(subject.carps, i);
        QCOMPARE(centre.y(), plot.bottom());
        // Whole, over the axis line and down into the ticks.
        verifyCircle(image, centre, Red, 0);
        QCOMPARE(image.pixel(centre + QPoint(0, 1)), Red);
    }
}

void TestPopulationChart::durationZero()
{
    Chart subject;
    subject.run(runOf(0, 1000, 100));
    const QImage image = subject.picture();
    const ChartLayout layout = subject.chart.currentLayout();
    const int middle = layout.plot.left() + layout.horizontal.length / 2;

    const QPoint carp = subject.centre(subject.carps, 0);
    const QPoint crucian = subject.centre(subject.crucians, 0);
    QCOMPARE(carp, QPoint(middle, layout.plot.top() + 5));
    QCOMPARE(crucian.x(), middle);
    verifyCircle(image, carp, Red, 0);
    verifyCircle(image, crucian, Blue, 0);
    QCOMPARE(layout.horizontalLabels, std::vector<double>{0});
}

void TestPopulationChart::secondRunReplacesFirst()
{
    Chart twice;
    twice.run(runOf(100, 2000, 3000));
    (void)twice.picture();
    twice.run(runOf(40));

    Chart once;
    once.run(runOf(40));
    QCOMPARE(twice.picture(), once.picture());
}

void TestPopulationChart::oneRepaintPerRun()
{
    Chart subject;
    QVERIFY(subject.showPainted());
    PaintCounter counter;
    subject.chart.installEventFilter(&counter);

    for (const int round : {1, 2}) {
        subject.run(runOf(200));
        QCOMPARE(counter.paints, round - 1);
        QTRY_COMPARE(counter.paints, round);
        VERIFY_HOLDS_FOR(counter.paints == round, 300);
    }
}

void TestPopulationChart::mainWindowChart()
{
    TForm1 form;
    form.setInputBlocked(false);
    form.resize(632, 404);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* chart = form.findChild<PopulationChart*>(QStringLiteral("Chart1"));
    QVERIFY(chart);
    QCOMPARE(chart->geometry(), QRect(0, 133, 632, 271));
    HalfNoise noise;
    RunModel(runOf(100), form.Series1, form.Series2, noise);

    Chart expected;
    expected.run(runOf(100));
    QCOMPARE(chart->grab().toImage().convertToFormat(QImage::Format_RGB32), expected.picture());
}

void TestPopulationChart::repaintKeepsToItsRegion()
{
    Chart subject;
    QVERIFY(subject.showPainted());
    QImage before;
    subject.chart.paintInto(before, PopulationChart::Drawing::Plain);
    // The run schedules no repaint of the whole.
    subject.carps.setChangeListener({});
    subject.crucians.setChangeListener({});
    subject.run(runOf(100));
    QImage after;
    subject.chart.paintInto(after, PopulationChart::Drawing::Plain);

    // The left half only.
    const QRect left(0, 0, subject.chart.width() / 2, subject.chart.height());
    subject.chart.repaint(left);
    auto* store = dynamic_cast<QImage*>(subject.chart.backingStore()->paintDevice());
    QVERIFY(store);
    const QImage shown = store->convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(left), after.copy(left));
    const QRect right(left.topRight() + QPoint(1, 0), subject.chart.rect().bottomRight());
    QCOMPARE(shown.copy(right), before.copy(right));
}

void TestPopulationChart::seriesAndChartEndInEitherOrder_data()
{
    QTest::addColumn<bool>("chartFirst");
    QTest::newRow("chart ends first, the series change on") << true;
    QTest::newRow("series end first, as in the main window") << false;
}

// Whichever ends first, the other goes on working without reaching it: under
// AddressSanitizer a dangling access fails the test.
void TestPopulationChart::seriesAndChartEndInEitherOrder()
{
    QFETCH(bool, chartFirst);
    const QRgb green = qRgb(0, 255, 0);
    auto series = std::make_unique<PointSeries>();
    auto chart = std::make_unique<PopulationChart>();
    chart->resize(300, 200);
    chart->addSeries(*series, {.seriesColour = Qt::green});
    series->add(1, 2, {}, PointSeries::NoColour);
    QImage picture;
    chart->paintInto(picture, PopulationChart::Drawing::Direct);
    QVERIFY(shows(picture, green));
    if (chartFirst) {
        chart.reset();
        series->clear();
        series->add(3, 4, {}, PointSeries::NoColour);
        QCoreApplication::processEvents();
        QCOMPARE(series->count(), 1);
        QCOMPARE(series->x(0), 3.0);
        return;
    }
    series.reset();
    // As if it had never had the series.
    PopulationChart fresh;
    fresh.resize(300, 200);
    QImage expected;
    fresh.paintInto(expected, PopulationChart::Drawing::Direct);
    chart->paintInto(picture, PopulationChart::Drawing::Direct);
    QCOMPARE(picture, expected);
    chart.reset();
}

// A fixed bug: the chart painted the freed points of a series gone before it.
void TestPopulationChart::seriesEndedFirstIsDropped()
{
    const auto fill = [](PointSeries& series, double scale) {
        for (const double t : {0.0, 10.0, 20.0})
            series.add(t, scale * (t + 5), {}, PointSeries::NoColour);
    };
    Chart subject;
    auto gone = std::make_unique<PointSeries>();
    subject.chart.addSeries(*gone, {.seriesColour = Qt::green});
    fill(subject.carps, 1);
    fill(subject.crucians, 2);
    fill(*gone, 50);
    QVERIFY(shows(subject.picture(), qRgb(0, 255, 0)));
    gone.reset();

    Chart expected;
    fill(expected.carps, 1);
    fill(expected.crucians, 2);
    QCOMPARE(subject.picture(), expected.picture());
}

// The labels' decimal separator is the widget's locale's, whatever the
// system's, so the comma shows on every machine.
void TestPopulationChart::labelsFollowTheWidgetLocale()
{
    const auto picture = [](const QLocale& locale) {
        Chart subject;
        subject.chart.setLocale(locale);
        subject.carps.add(0, 0, {}, PointSeries::NoColour);
        subject.carps.add(1, 2.5, {}, PointSeries::NoColour);
        const std::vector<double>& labels = subject.chart.currentLayout().verticalLabels;
        const bool fractional = std::any_of(labels.begin(), labels.end(), [](double v) { return v != std::floor(v); });
        return fractional ? subject.picture() : QImage();
    };
    const QImage russian = picture(QLocale(QLocale::Russian, QLocale::Russia));
    const QImage english = picture(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(!russian.isNull());
    QVERIFY(russian != english);
    QCOMPARE(english, picture(QLocale::c()));
}

void TestPopulationChart::spritesMatchPlainCircles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("clip");
    QTest::addColumn<bool>("ownColours");
    QTest::addColumn<bool>("offImage");
    QTest::addColumn<qreal>("ratio");

    QTest::newRow("the longest run maximised") << QSize(1920, 940) << 10000 << false << false << false << 1.0;
    QTest::newRow("a default run at the designed size") << QSize(632, 271) << 100 << false << false << false << 1.0;
    QTest::newRow("points past the chart's edges") << QSize(300, 200) << 30 << false << false << true << 1.0;
    QTest::newRow("points clipped to the plot area") << QSize(300, 200) << 30 << true << false << true << 1.0;
    QTest::newRow("points with colours of their own") << QSize(632, 271) << 60 << false << true << false << 1.0;
    QTest::newRow("a chart too small for its margins") << QSize(14, 10) << 10 << false << false << false << 1.0;
    for (const qreal ratio : {1.25, 1.5, 2.0}) {
        QTest::addRow("a default run at %g device pixels a pixel", ratio)
            << QSize(632, 271) << 100 << false << false << true << ratio;
        QTest::addRow("clipped points at %g device pixels a pixel", ratio)
            << QSize(300, 200) << 30 << true << false << true << ratio;
    }
}

void TestPopulationChart::spritesMatchPlainCircles()
{
    QFETCH(QSize, size);
    QFETCH(int, duration);
    QFETCH(bool, offImage);
    QFETCH(bool, ownColours);
    PointSeries ownColoured;
    QFETCH(bool, clip);
    QFETCH(qreal, ratio);
    Chart subject(size);
    subject.chart.setClipPoints(clip);
    subject.run(runOf(duration));
    if (offImage) {
        // Below the fixed minimum and far below the chart.
        subject.carps.add(duration, -40, {}, PointSeries::NoColour);
        subject.carps.add(duration, -1e9, {}, PointSeries::NoColour);
    }
    if (ownColours) {
        subject.chart.addSeries(ownColoured, {.seriesColour = Qt::red});
        for (int t = 0; t <= duration; ++t)
            ownColoured.add(t, 30 + t, {}, t % 3 == 0 ? PointSeries::NoColour : 0x00FF8000u * (t % 2));
    }

    QImage plain, sprites;
    subject.chart.paintInto(plain, PopulationChart::Drawing::Plain, ratio);
    subject.chart.paintInto(sprites, PopulationChart::Drawing::Direct, ratio);
    QCOMPARE(sprites.size(), size * ratio);
    QCOMPARE(sprites, plain);
}

void TestPopulationChart::partialPaintMatchesPlain_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 1.5, 2.0, 2.5})
        QTest::addRow("%g device pixels a pixel", ratio) << ratio;
}

// A paint of part of the chart, its region's edges anywhere in the dotted
// grid's dots and gaps, draws that part exactly as a whole plain picture.
void TestPopulationChart::partialPaintMatchesPlain()
{
    QFETCH(qreal, ratio);
    Chart subject(QSize(300, 200));
    subject.run(runOf(30));
    QImage plain;
    subject.chart.paintInto(plain, PopulationChart::Drawing::Plain, ratio);
    for (int edge = 40; edge < 48; ++edge) {
        QImage painted = plain;
        const QRegion part(QRect(edge, edge, 300 - 2 * edge, 200 - 2 * edge));
        // Drawn where it stands in the widget.
        subject.chart.render(&painted, part.boundingRect().topLeft(), part, QWidget::RenderFlags());
        QVERIFY2(painted == plain, qPrintable(QString("the part from %1").arg(edge)));
    }
}

void TestPopulationChart::bevelIsSharp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("lowered");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        QTest::addRow("lowered at %g device pixels a pixel", ratio) << ratio << true;
        QTest::addRow("raised at %g device pixels a pixel", ratio) << ratio << false;
    }
}

// The outer edges in whole device pixels of the palette's own colours, the
// top and left in one, the bottom and right in the other, at every scale.
void TestPopulationChart::bevelIsSharp()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, lowered);
    Chart subject(QSize(300, 200));
    subject.chart.setBevelOuter(lowered ? PopulationChart::Lowered : PopulationChart::Raised);
    QImage image;
    subject.chart.paintInto(image, PopulationChart::Drawing::Direct, ratio);
    const QRgb light = subject.chart.palette().color(QPalette::Light).rgb();
    const QRgb dark = subject.chart.palette().color(QPalette::Dark).rgb();
    const QRgb topLeft = lowered ? dark : light;
    const QRgb bottomRight = lowered ? light : dark;
    const int line = std::max(1, qRound(ratio));
    const int right = image.width() - 1, bottom = image.height() - 1;
    for (int i = 0; i < line; ++i) {
        for (int x = i; x < right - i; ++x) {
            QCOMPARE(image.pixel(x, i), topLeft);
            QCOMPARE(image.pixel(x + 1, bottom - i), bottomRight);
        }
        for (int y = i; y < bottom - i; ++y) {
            QCOMPARE(image.pixel(i, y), topLeft);
            QCOMPARE(image.pixel(right - i, y), bottomRight);
        }
    }
    QCOMPARE(image.pixel(line, line), subject.chart.palette().color(QPalette::Button).rgb());
}

// The labels laid out at one scale are laid out anew at another, as when the
// window moves to a screen of another scale.
void TestPopulationChart::picturesAfterAnotherScale()
{
    Chart moved(QSize(300, 200));
    moved.run(runOf(30));
    QImage before, after, expected;
    for (const qreal ratio : {1.0, 1.5, 2.0, 1.25}) {
        moved.chart.paintInto(before, PopulationChart::Drawing::Direct, 1);
        moved.chart.paintInto(after, PopulationChart::Drawing::Direct, ratio);
        Chart fresh(QSize(300, 200));
        fresh.run(runOf(30));
        fresh.chart.paintInto(expected, PopulationChart::Drawing::Direct, ratio);
        QVERIFY2(after == expected, qPrintable(QString("at %1 device pixels a pixel").arg(ratio)));
    }
}

void TestPopulationChart::ticksOnTheFrameAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.25, 1.5, 2.0})
        QTest::addRow("%g device pixels a pixel", ratio) << ratio;
}

// Measured in the picture alone: both axes run from 0 to 100 without margins,
// so their end ticks stand on the frame's lines.
void TestPopulationChart::ticksOnTheFrameAtEveryScale()
{
    QFETCH(qreal, ratio);
    PointSeries series;
    PopulationChart chart;
    chart.resize(300, 200);
    chart.setLeftAxisAutomaticMinimum(false);
    chart.addSeries(series, {.seriesColour = Qt::red});
    // In the top corners, clipped to the frame, off the middle of every line.
    series.add(0, 100, {}, PointSeries::NoColour);
    series.add(100, 100, {}, PointSeries::NoColour);
    QImage image;
    chart.paintInto(image, PopulationChart::Drawing::Direct, ratio);

    const std::vector<Run> columns = blackLines(image, true);
    const std::vector<Run> rows = blackLines(image, false);
    QCOMPARE(columns.size(), 2u);
    QCOMPARE(rows.size(), 2u);
    // The left and bottom lines are the frame's with the axis line outside.
    const Run left = columns[0], right = columns[1], top = rows[0], bottom = rows[1];
    const int line = right.last - right.first + 1;
    QCOMPARE(left.last - left.first + 1, 2 * line);
    QCOMPARE(top.last - top.first + 1, line);
    QCOMPARE(bottom.last - bottom.first + 1, 2 * line);

    const int slack = qCeil(1.5 * ratio);
    verifyTicks({image, false, bottom.last + 1}, line, {left.last - line + 1, left.last}, right, slack);
    verifyTicks({image, true, left.first - 1}, line, top, {bottom.first, bottom.first + line - 1}, slack);
}

QTEST_MAIN(TestPopulationChart)
#include "tst_population_chart.moc"
