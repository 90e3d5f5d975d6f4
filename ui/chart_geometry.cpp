// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Absorbs the rounding of min / step so that a label standing exactly on an end
// is kept.
constexpr double StepTolerance = 1e-9;
// More labels than any screen can show: a step this fine for its range is a
// caller's mistake, answered with no labels rather than a huge list.
constexpr double MaxLabels = 100000;
// Several screens' worth of labels.
constexpr qsizetype MaxRememberedLabels = 1024;

// Counts of whole steps, not axis values: both fields hold integers as doubles, and callers
// multiply them by the step. For a range of 3 to 12 and a step of 5 they are 1 and 2, giving
// labels at 5 and 10.
struct Multiples {
    double first;
    double last;
};

std::optional<Multiples> multiplesWithin(AxisRange range, double step)
{
    // Without the tolerance, a quotient rounded to just above 3 would go up to 4 and lose the
    // label at the end of the range.
    const double first = std::ceil(range.minimum / step - StepTolerance);
    const double last = std::floor(range.maximum / step + StepTolerance);
    // Written as a negation so that NaN is refused too. A range between two multiples also ends
    // here: 1 to 4 with step 5 gives first 1 and last 0. The count is checked as a double, before
    // a caller casts it to int.
    if (!(last >= first) || last - first + 1 > MaxLabels)
        return std::nullopt;
    return Multiples{first, last};
}

} // namespace

DataExtent dataExtent(std::span<const PointSeries* const> series)
{
    DataExtent extent;
    for (const PointSeries* s : series) {
        if (s->count() == 0)
            continue;
        // The first series with points replaces the default 0 to 0; merging with that would pull
        // zero into both ranges.
        if (!extent.hasPoints) {
            extent = {true, {s->minX(), s->maxX()}, {s->minY(), s->maxY()}};
            continue;
        }
        extent.x = {std::min(extent.x.minimum, s->minX()), std::max(extent.x.maximum, s->maxX())};
        extent.y = {std::min(extent.y.minimum, s->minY()), std::max(extent.y.maximum, s->maxY())};
    }
    return extent;
}

AxisRange horizontalRange(const DataExtent& extent)
{
    return extent.hasPoints ? extent.x : AxisRange{};
}

AxisRange verticalRange(const DataExtent& extent, std::optional<double> fixedMinimum)
{
    if (!extent.hasPoints) {
        const double minimum = fixedMinimum.value_or(0);
        return {minimum, minimum};
    }
    const double minimum = fixedMinimum.value_or(extent.y.minimum);
    // A fixed minimum above all points collapses the range: minimum 10 with a largest y of 4 gives
    // 10 to 10.
    return {minimum, std::max(minimum, extent.y.maximum)};
}

AxisRange withPixelMargins(AxisRange range, int length, int lowMargin, int highMargin)
{
    const int inner = length - lowMargin - highMargin;
    if (range.isEmpty() || inner <= 0)
        return range;
    const double span = range.maximum - range.minimum;
    // One pixel is worth span / inner, since the data must fill only what the margins leave. For 0
    // to 90 on 100 pixels with margins 4 and 6, inner is 90 and the result is -4 to 96, which puts
    // 0 at pixel 4 and 90 at pixel 94.
    return {range.minimum - lowMargin * span / inner, range.maximum + highMargin * span / inner};
}

double labelStep(AxisRange range, int length, const std::function<int(double)>& labelRoom, int gap)
{
    const double span = range.maximum - range.minimum;
    if (!(span > 0) || !std::isfinite(span) || length <= 0)
        return 0;

    const auto fits = [&](double step) {
        const auto multiples = multiplesWithin(range, step);
        if (!multiples)
            return false;
        // Digits are equally wide, so the widest label is at an end, or next to
        // one where the end label has fewer decimals.
        int room = std::max(labelRoom(multiples->first * step), labelRoom(multiples->last * step));
        // With a single multiple there is no inner neighbour; first + 1 would lie outside the
        // range.
        if (multiples->last > multiples->first)
            room = std::max({room, labelRoom((multiples->first + 1) * step),
                             labelRoom((multiples->last - 1) * step)});
        // The left side is the pixel distance between neighbouring labels.
        return step * length / span >= room + gap;
    };

    // The search starts at the power of ten at or below the value of one pixel. A span of 100 on
    // 200 pixels gives 0.5 per pixel, so it starts at 0.1; labels needing 30 pixels with their gap
    // refuse 10 (20 pixels) and take 20 (40 pixels).
    double decade = std::pow(10.0, std::floor(std::log10(span / length)));
    // For a tiny span the power can underflow to 0, which never grows when multiplied by 10, and
    // the loop would not end.
    if (!(decade > 0))
        decade = span;
    for (;; decade *= 10) {
        for (const double multiplier : {1.0, 2.0, 5.0}) {
            const double step = multiplier * decade;
            // A step as large as the span is taken even when its labels do not fit, so the search
            // always ends.
            if (step >= span || fits(step))
                return step;
        }
    }
}

std::vector<double> labelValues(AxisRange range, double step)
{
    // Tested before isEmpty(), which is true for a zero range as well and would drop its one
    // label.
    if (range.minimum == range.maximum)
        return {range.minimum};
    if (!(step > 0) || range.isEmpty())
        return {};
    const auto multiples = multiplesWithin(range, step);
    if (!multiples)
        return {};
    std::vector<double> values;
    const int count = static_cast<int>(multiples->last - multiples->first) + 1;
    values.reserve(static_cast<std::size_t>(count));
    // Each value is multiplied out from its whole number; adding the step repeatedly would pile up
    // rounding errors.
    for (int i = 0; i < count; ++i)
        values.push_back((multiples->first + i) * step);
    return values;
}

QString formatLabel(double value, const QLocale& locale, DigitGroups groups)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // QString::number ignores the locale, so the point is always '.' here. The sign is left off
    // until rounding has settled the digits.
    const QString digits = QString::number(std::abs(value), 'f', 3);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = digits.left(point);
    QString fraction = digits.mid(point + 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: 1234567 gets separators before the 2 and the 5.
        if (groups == DigitGroups::Separated && i > 0 && (whole.size() - i) % 3 == 0)
            text += locale.groupSeparator();
        text += whole[i];
    }
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    // A value such as -0.0004 rounds to 0, and must read "0" rather than "-0".
    if (value < 0 && (whole != QLatin1String("0") || !fraction.isEmpty()))
        text.prepend(QLatin1Char('-'));
    return text;
}

LabelTexts::LabelTexts(const QFont& font) : m_font(font), m_metrics(font) {}

// The reference points into m_measured. A later call with a new text may clear or regrow the hash,
// so do not hold it across calls.
const LabelTexts::Measured& LabelTexts::measured(const QString& text) const
{
    if (const auto found = m_measured.constFind(text); found != m_measured.cend())
        return *found;
    // Runs of every size leave their labels behind: keep it small.
    if (m_measured.size() >= MaxRememberedLabels)
        m_measured.clear();
    // Plain text is set explicitly, as QStaticText otherwise guesses whether a text is rich.
    QStaticText layout(text);
    layout.setTextFormat(Qt::PlainText);
    return *m_measured.insert(text, {m_metrics.horizontalAdvance(text), layout});
}

ChartLayout layoutChart(QSize size, AxisRange xRange, AxisMargins xMargins, AxisRange yRange,
                        AxisMargins yMargins, const LabelTexts& labels, const QLocale& locale)
{
    using namespace ChartMetrics;
    const int side = qRound(size.width() * SideMargin);
    const int topBottom = qRound(size.height() * TopBottomMargin);
    const int labelHeight = labels.height();
    const auto labelWidth = [&](double value) {
        return labels.width(formatLabel(value, locale));
    };

    ChartLayout layout;
    const int top = topBottom;
    // What is left between the frame's top and bottom lines once the margins, the horizontal
    // axis's labels and their distance are taken off. The vertical axis comes first because its
    // widest label decides where the horizontal one starts.
    const int height = std::max(0, size.height() - 1 - topBottom - ToLabel - labelHeight - top);
    layout.vertical = {withPixelMargins(yRange, height, yMargins.low, yMargins.high), top + height,
                       height, true};
    // The step is chosen for the range already widened by the margins, so labels may also stand in
    // the margins.
    layout.verticalStep = labelStep(
        layout.vertical.range, height, [&](double) { return labelHeight; }, labelHeight / 2);
    layout.verticalLabels = labelValues(layout.vertical.range, layout.verticalStep);

    int widestLabel = 0;
    for (const double value : layout.verticalLabels)
        widestLabel = std::max(widestLabel, labelWidth(value));
    const int left = side + widestLabel + ToLabel;
    const int width = std::max(0, size.width() - 1 - side - left);
    layout.horizontal = {withPixelMargins(xRange, width, xMargins.low, xMargins.high), left, width,
                         false};
    layout.horizontalStep = labelStep(layout.horizontal.range, width, labelWidth,
                                      labels.width(QStringLiteral("00")));
    layout.horizontalLabels = labelValues(layout.horizontal.range, layout.horizontalStep);

    // A QRect built from two corners includes both, so its width() is one more than the axis
    // length and its edges are the axis's first and last pixels.
    layout.plot = QRect(QPoint(left, top), QPoint(left + width, top + height));
    return layout;
}
