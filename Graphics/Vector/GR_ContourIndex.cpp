#include "Vector/GR_ContourIndex.h"

#include "Vector/GR_Contour.h"

#include <algorithm>
#include <cmath>

void GR_ContourIndex::Clear()
{
    m_built = false;
    m_faces.clear();
    m_large.clear();
    m_cellStart.clear();
    m_entries.clear();
    m_area = GR_Box2d();
    m_columns = 0;
    m_rows = 0;
    m_cellWidth = 0.0;
    m_cellHeight = 0.0;
}

int64_t GR_ContourIndex::Cell(double v, double origin, double size, int64_t count)
{
    if (count <= 1 || !(size > 0.0))
        return 0;
    const double t = (v - origin) / size;
    // Negative and not-a-number coordinates land in the first cell.
    if (!(t >= 0.0))
        return 0;
    if (t >= double(count))
        return count - 1;
    return std::min(int64_t(t), count - 1);
}

void GR_ContourIndex::CellRange(const GR_Box2d& box, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const
{
    c0 = Cell(box.minX, m_area.minX, m_cellWidth, m_columns);
    c1 = Cell(box.maxX, m_area.minX, m_cellWidth, m_columns);
    r0 = Cell(box.minY, m_area.minY, m_cellHeight, m_rows);
    r1 = Cell(box.maxY, m_area.minY, m_cellHeight, m_rows);
}

void GR_ContourIndex::Build(const std::vector<GR_Contour*>& contours, const GR_Box2d& area)
{
    Clear();
    m_built = true;
    // A face with an empty box holds no point and meets no box.
    for (GR_Contour* c : contours)
        if (!c->IsOuter() && !c->bounds.empty)
            m_faces.push_back(c);
    const double width = area.maxX - area.minX, height = area.maxY - area.minY;
    if (m_faces.empty() || area.empty || !std::isfinite(width) || !std::isfinite(height)) {
        // No grid: every face is kept aside.
        for (size_t i = 0; i < m_faces.size(); ++i)
            m_large.push_back(uint32_t(i));
        return;
    }
    // About one cell per face, shaped like the layer's box.
    const double n = double(m_faces.size());
    double columns = 1.0, rows = 1.0;
    if (width > 0.0 && height > 0.0) {
        columns = std::sqrt(n * width / height);
        rows = n / std::max(columns, 1.0);
    } else if (width > 0.0) {
        columns = n;
    } else if (height > 0.0) {
        rows = n;
    }
    const auto side = [](double v) { return std::clamp(int64_t(std::ceil(v)), int64_t(1), kMaxCellsPerSide); };
    m_area = area;
    m_columns = side(columns);
    m_rows = side(rows);
    m_cellWidth = width / double(m_columns);
    m_cellHeight = height / double(m_rows);

    // Two passes over the faces: count each cell's entries, then fill them
    // in the faces' order, so that every cell lists its faces ascending.
    std::vector<uint32_t> counts(size_t(m_columns * m_rows) + 1, 0);
    std::vector<bool> large(m_faces.size(), false);
    for (size_t i = 0; i < m_faces.size(); ++i) {
        int64_t c0, r0, c1, r1;
        CellRange(m_faces[i]->bounds, c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerFace) {
            large[i] = true;
            m_large.push_back(uint32_t(i));
            continue;
        }
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c)
                ++counts[size_t(r * m_columns + c)];
    }
    m_cellStart.assign(counts.size(), 0);
    for (size_t k = 1; k < counts.size(); ++k)
        m_cellStart[k] = m_cellStart[k - 1] + counts[k - 1];
    m_entries.resize(m_cellStart.back());
    std::vector<uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (large[i])
            continue;
        int64_t c0, r0, c1, r1;
        CellRange(m_faces[i]->bounds, c0, r0, c1, r1);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c)
                m_entries[next[size_t(r * m_columns + c)]++] = uint32_t(i);
    }
}

GR_Contour* GR_ContourIndex::FaceAt(const GR_Point2d& point) const
{
    const uint32_t* begin = nullptr;
    const uint32_t* end = nullptr;
    if (m_columns > 0) {
        const int64_t cell = Cell(point.y, m_area.minY, m_cellHeight, m_rows) * m_columns +
                             Cell(point.x, m_area.minX, m_cellWidth, m_columns);
        begin = m_entries.data() + m_cellStart[size_t(cell)];
        end = m_entries.data() + m_cellStart[size_t(cell) + 1];
    }
    // Both lists ascend; walked together from their ends, the faces come
    // last first, as a backward walk over the layer's contours meets them.
    auto large = m_large.rbegin();
    while (begin != end || large != m_large.rend()) {
        uint32_t at;
        if (large == m_large.rend() || (begin != end && end[-1] > *large))
            at = *--end;
        else
            at = *large++;
        GR_Contour* face = m_faces[at];
        if (face->Contains(point, 1, nullptr))
            return face;
    }
    return nullptr;
}

void GR_ContourIndex::CollectInBox(const GR_Box2d& box, std::vector<GR_Contour*>& out) const
{
    out.clear();
    if (box.empty)
        return;
    std::vector<uint32_t> found(m_large);
    if (m_columns > 0) {
        int64_t c0, r0, c1, r1;
        CellRange(box, c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) >= int64_t(m_faces.size())) {
            // Cells enough to hold every face once: cheaper to look at all.
            found.resize(m_faces.size());
            for (size_t i = 0; i < found.size(); ++i)
                found[i] = uint32_t(i);
        } else {
            for (int64_t r = r0; r <= r1; ++r) {
                // The cells of one row lie side by side in the entries.
                const size_t first = size_t(r * m_columns + c0), last = size_t(r * m_columns + c1) + 1;
                found.insert(found.end(), m_entries.begin() + m_cellStart[first],
                             m_entries.begin() + m_cellStart[last]);
            }
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
        }
    }
    for (uint32_t at : found)
        if (m_faces[at]->bounds.Overlaps(box))
            out.push_back(m_faces[at]);
}
