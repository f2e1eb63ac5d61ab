#pragma once

#include <vector>

// A point of a shape path, in frame widths.
struct flaPoint {
    float x = 0;
    float y = 0;
    flaPoint() = default;
    flaPoint(float px, float py) : x(px), y(py) {}
    bool operator==(const flaPoint& o) const { return x == o.x && y == o.y; }
};

// One open or closed path of a shape group; its kind (polyline or
// quadratic segments) is on its path style.
class flaPath {
public:
    flaPath() = default;

    void AddPoint(float x, float y) { m_points.emplace_back(x, y); }
    void AddPoint(const flaPoint& p) { m_points.push_back(p); }
    const std::vector<flaPoint>& GetPoints() const { return m_points; }
    int GetPointCount() const { return int(m_points.size()); }
    // -1 until the path is added to a group, then its 1-based position.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

private:
    std::vector<flaPoint> m_points;
    int m_id = -1;
};
