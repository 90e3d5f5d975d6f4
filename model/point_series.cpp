// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/point_series.h"

#include <algorithm>
#include <iterator>

// Keeps the points sorted by x, with labels in a parallel vector that stays empty until one is
// needed. Both clear() and add() end in changed(), which drops the cached extremes and then calls
// the listener; the min and max getters rebuild that cache on demand. The destructor calls its own
// listener while the members still exist.
PointSeries::~PointSeries()
{
    if (m_destroyListener)
        m_destroyListener();
}

void PointSeries::clear()
{
    m_points.clear();
    m_labels.clear();
    changed();
}

int PointSeries::add(double x, double y, std::string_view label, std::uint32_t colour)
{
    auto at = m_points.end();
    // With x values 1, 2, 2, 3, adding another 2 finds the 3 and goes in at index 3, after its
    // equals.
    if (!m_points.empty() && x < m_points.back().x)
        at = std::upper_bound(m_points.begin(), m_points.end(), x,
                              [](double value, const Point& point) { return value < point.x; });
    // Taken before the insertion into m_points, which invalidates the iterator.
    const auto index = std::distance(m_points.begin(), at);
    if (!label.empty() || !m_labels.empty()) {
        m_labels.resize(m_points.size()); // the points before the first label have none
        m_labels.insert(m_labels.begin() + index, std::string(label));
    }
    m_points.insert(at, Point{x, y, colour});
    changed();
    return static_cast<int>(index);
}

const std::string& PointSeries::label(int index) const
{
    static const std::string none;
    return m_labels.empty() ? none : m_labels[static_cast<std::size_t>(index)];
}

double PointSeries::minX() const { return extremes().minX; }
double PointSeries::maxX() const { return extremes().maxX; }
double PointSeries::minY() const { return extremes().minY; }
double PointSeries::maxY() const { return extremes().maxY; }

const PointSeries::Extremes& PointSeries::extremes() const
{
    if (!m_extremesValid) {
        m_extremes = {};
        if (!m_points.empty()) {
            // x is kept in order; y has none.
            m_extremes.minX = m_points.front().x;
            m_extremes.maxX = m_points.back().x;
            const auto [lo, hi] = std::minmax_element(
                m_points.begin(), m_points.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
            m_extremes.minY = lo->y;
            m_extremes.maxY = hi->y;
        }
        m_extremesValid = true;
    }
    return m_extremes;
}

void PointSeries::changed()
{
    // Dropped before the listener runs, so that one asking for the extremes at once gets new
    // values.
    m_extremesValid = false;
    if (m_listener)
        m_listener();
}
