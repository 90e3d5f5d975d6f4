#include "model/point_series.h"

#include <algorithm>
#include <iterator>

void PointSeries::clear()
{
    m_x.clear();
    m_y.clear();
    m_colour.clear();
    m_label.clear();
    changed();
}

int PointSeries::add(double x, double y, std::string_view label, std::uint32_t colour)
{
    auto at = m_x.end();
    if (!m_x.empty() && x < m_x.back())
        at = std::upper_bound(m_x.begin(), m_x.end(), x);
    const auto index = std::distance(m_x.begin(), at);
    m_x.insert(at, x);
    m_y.insert(m_y.begin() + index, y);
    m_colour.insert(m_colour.begin() + index, colour);
    m_label.insert(m_label.begin() + index, std::string(label));
    changed();
    return static_cast<int>(index);
}

double PointSeries::minX() const { return extremes().minX; }
double PointSeries::maxX() const { return extremes().maxX; }
double PointSeries::minY() const { return extremes().minY; }
double PointSeries::maxY() const { return extremes().maxY; }

const PointSeries::Extremes& PointSeries::extremes() const
{
    if (!m_extremesValid) {
        m_extremes = {};
        if (!m_x.empty()) {
            // x is kept in order; y has none.
            m_extremes.minX = m_x.front();
            m_extremes.maxX = m_x.back();
            const auto [lo, hi] = std::minmax_element(m_y.begin(), m_y.end());
            m_extremes.minY = *lo;
            m_extremes.maxY = *hi;
        }
        m_extremesValid = true;
    }
    return m_extremes;
}

void PointSeries::changed()
{
    m_extremesValid = false;
    if (m_listener)
        m_listener();
}
