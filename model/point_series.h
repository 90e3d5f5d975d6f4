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

    void clear();
    // Stores the point in ascending x order, after every point whose x does not
    // exceed it, and returns its index. Appending (x not below the last) is O(1).
    int add(double x, double y, std::string_view label, std::uint32_t colour);

    int count() const { return static_cast<int>(m_x.size()); }
    double x(int index) const { return m_x[static_cast<std::size_t>(index)]; }
    double y(int index) const { return m_y[static_cast<std::size_t>(index)]; }
    std::uint32_t colour(int index) const { return m_colour[static_cast<std::size_t>(index)]; }
    const std::string& label(int index) const { return m_label[static_cast<std::size_t>(index)]; }

    // Extremes of the stored values; 0 for an empty series. Recomputed in one
    // pass on the first request after a change.
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;

    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

private:
    struct Extremes {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    const Extremes& extremes() const;
    void changed();

    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<std::uint32_t> m_colour;
    std::vector<std::string> m_label;
    mutable Extremes m_extremes;
    mutable bool m_extremesValid = true;
    ChangeListener m_listener;
};
