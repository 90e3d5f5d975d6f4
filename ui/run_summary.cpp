// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_summary.h"

#include "model/point_series.h"
#include "ui/chart_geometry.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace {

QString describeSpecies(const QString& species, const PointSeries& series, const QLocale& locale)
{
    if (series.count() == 0)
        return QStringLiteral("%1: точек нет.").arg(species);
    return QStringLiteral("%1: в начале %2, в конце %3, наибольшее %4.")
        .arg(species, formatLabel(series.y(0), locale), formatLabel(series.y(series.count() - 1), locale),
             formatLabel(series.maxY(), locale));
}

} // namespace

QString describeRun(const PointSeries& carps, const PointSeries& crucians, RunEnd end, const QLocale& locale)
{
    const PointSeries& longer = carps.count() >= crucians.count() ? carps : crucians;
    QStringList parts;
    // Each step adds one point per species, from step 0: the error came in the
    // step after the last point.
    if (end == RunEnd::StoppedByError)
        parts << QStringLiteral("Опыт прерван ошибкой на шаге %1.").arg(longer.count());
    if (longer.count() == 0) {
        parts << QStringLiteral("Точек нет.");
        return parts.join(QLatin1Char(' '));
    }
    parts << QStringLiteral("Шаги от %1 до %2.")
                 .arg(formatLabel(longer.minX(), locale), formatLabel(longer.maxX(), locale));
    parts << describeSpecies(QStringLiteral("Карпы, красные круги"), carps, locale);
    parts << describeSpecies(QStringLiteral("Караси, синие круги"), crucians, locale);
    return parts.join(QLatin1Char(' '));
}

void announceRun(QWidget& chart, QWidget& button, const QString& outcome)
{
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
