// SPDX-License-Identifier: GPL-3.0-or-later
// An ordered list of chart points. The run fills it; the chart reads it and is
// told of every change through the listener, so that it can schedule a repaint.
// Nothing is drawn here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PointSeries {
public:
    // The colour of a point that has none of its own: it takes its series' colour.
    static constexpr std::uint32_t NoColour = 0x80000000u;

    using ChangeListener = std::function<void()>;

    PointSeries() = default;
    // A reader that is told of changes holds on to this very object.
    PointSeries(const PointSeries&) = delete;
    PointSeries& operator=(const PointSeries&) = delete;
    ~PointSeries();

    void clear();
    // Stores the point in ascending x order, after every point whose x does not
    // exceed it, and returns its index. Appending (x not below the last) is O(1).
    int add(double x, double y, std::string_view label, std::uint32_t colour);

    int count() const { return static_cast<int>(m_points.size()); }
    double x(int index) const { return at(index).x; }
    double y(int index) const { return at(index).y; }
    std::uint32_t colour(int index) const { return at(index).colour; }
    const std::string& label(int index) const;

    // Extremes of the stored values; 0 for an empty series. Recomputed in one
    // pass on the first request after a change.
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;

    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }
    // Told from the destructor, so that a reader can let go of the series.
    void setDestroyListener(ChangeListener listener) { m_destroyListener = std::move(listener); }

private:
    struct Point {
        double x;
        double y;
        std::uint32_t colour;
    };
    struct Extremes {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    const Point& at(int index) const { return m_points[static_cast<std::size_t>(index)]; }
    const Extremes& extremes() const;
    void changed();

    std::vector<Point> m_points;
    // Parallel to m_points once some label is not empty; until then empty, so
    // that the run's points, which have none, cost no strings.
    std::vector<std::string> m_labels;
    mutable Extremes m_extremes;
    mutable bool m_extremesValid = true;
    ChangeListener m_listener;
    ChangeListener m_destroyListener;
};
