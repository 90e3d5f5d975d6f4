// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_summary.h"

#include "model/point_series.h"
#include "ui/chart_geometry.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Speech reads a number written with group separators as several numbers.
QString spoken(double value, const QLocale& locale)
{
    return formatLabel(value, locale, DigitGroups::Joined);
}

// The first points with the smallest and the largest value.
std::pair<int, int> extremePoints(const PointSeries& series)
{
    int lowest = 0;
    int highest = 0;
    for (int i = 1; i < series.count(); ++i) {
        // Strict comparisons keep the earlier index on a tie: values 3, 1, 3, 1 give lowest 1 and
        // highest 0. The scan starts from point 0, so the series must not be empty.
        if (series.y(i) < series.y(lowest))
            lowest = i;
        if (series.y(i) > series.y(highest))
            highest = i;
    }
    return {lowest, highest};
}

QString describeSpecies(const QString& species, const PointSeries& series, const QLocale& locale)
{
    // One species can be empty while the other has points, and reading point 0 below needs at
    // least one.
    if (series.count() == 0)
        return QStringLiteral("%1: точек нет.").arg(species);
    const auto [lowest, highest] = extremePoints(series);
    // Values come from y and steps from x, both taken at the same index. The single multi-argument
    // call fills the markers in one pass, so inserted text is not searched for markers again.
    return QStringLiteral("%1: в начале %2, в конце %3, наименьшее %4 на шаге %5, наибольшее %6 на шаге %7.")
        .arg(species, spoken(series.y(0), locale), spoken(series.y(series.count() - 1), locale),
             spoken(series.y(lowest), locale), spoken(series.x(lowest), locale), spoken(series.y(highest), locale),
             spoken(series.x(highest), locale));
}

} // namespace

QString describeRun(const PointSeries& carps, const PointSeries& crucians, RunEnd end, const QLocale& locale)
{
    const PointSeries& longer = carps.count() >= crucians.count() ? carps : crucians;
    QStringList parts;
    // Each step, from step 0, adds its point per species before it computes:
    // the error came in the step of the last point.
    if (end == RunEnd::StoppedByError)
        parts << QStringLiteral("Опыт прерван ошибкой на шаге %1.").arg(std::max<qsizetype>(longer.count() - 1, 0));
    if (longer.count() == 0) {
        parts << QStringLiteral("Точек нет.");
        return parts.join(QLatin1Char(' '));
    }
    parts << QStringLiteral("Шаги от %1 до %2.").arg(spoken(longer.minX(), locale), spoken(longer.maxX(), locale));
    parts << describeSpecies(QStringLiteral("Карпы, красные круги"), carps, locale);
    parts << describeSpecies(QStringLiteral("Караси, синие круги"), crucians, locale);
    return parts.join(QLatin1Char(' '));
}

void announceRun(QWidget& chart, QWidget& button, const QString& outcome)
{
    // Set before the check for active accessibility, so the descriptions are in place even when
    // nothing is announced.
    chart.setAccessibleDescription(outcome);
    button.setAccessibleDescription(outcome);
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(&chart)->child(0);
    // Without our factory the chart has no notification.
    if (notice == nullptr || notice->role() != QAccessible::Notification)
        return;
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
