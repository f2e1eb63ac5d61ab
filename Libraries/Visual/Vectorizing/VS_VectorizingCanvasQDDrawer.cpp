/*
 * Paints into an 8-bit grey raster without antialiasing: painted pixels become 255 and erasing
 * writes 0. Float vertices are truncated and clamped to 16-bit points, with y as v and x as h, and
 * packed into polygon records that a scanline filler reads. Lines are stepped pixel by pixel and
 * stamped with a square pen. Each paint call does nothing without a non-empty raster, and colours
 * passed in are ignored.
 */
#include "Vectorizing/VS_VectorizingCanvasQDDrawer.h"

#include "Bitmap/BM_PixelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Truncates toward zero, then clamps: 40000.7 gives 32767, -3.9 gives -3 and NaN gives 0.
int16_t VS_VectorizingCanvasQDDrawer::ToQDCoordinate(float value)
{
    // Brush stamps far outside the view must not wrap round into the
    // raster: clamp to the 16-bit range instead of converting blindly.
    if (std::isnan(value))
        return 0;
    const float t = std::trunc(value);
    if (t <= -32768.0f)
        return -32768;
    if (t >= 32767.0f)
        return 32767;
    return static_cast<int16_t>(t);
}

VS_QDPolygon VS_VectorizingCanvasQDDrawer::BuildPolygon(const VS_VertexArray& vertices, size_t first, size_t count)
{
    VS_QDPolygon polygon;
    if (first >= vertices.size() || count == 0)
        return polygon;
    // At most kMaxPolygonPoints - 1 points are taken so the closing point still fits.
    count = std::min({count, vertices.size() - first, kMaxPolygonPoints - 1});
    polygon.points.reserve(count + 1);
    for (size_t k = first; k < first + count; ++k) {
        const VS_QDPoint p{ToQDCoordinate(vertices[k].y), ToQDCoordinate(vertices[k].x)};
        if (polygon.points.empty()) {
            polygon.top = polygon.bottom = p.v;
            polygon.left = polygon.right = p.h;
        }
        polygon.top = std::min(polygon.top, p.v);
        polygon.bottom = std::max(polygon.bottom, p.v);
        polygon.left = std::min(polygon.left, p.h);
        polygon.right = std::max(polygon.right, p.h);
        polygon.points.push_back(p);
    }
    if (!(polygon.points.back() == polygon.points.front()))
        polygon.points.push_back(polygon.points.front());
    // The record size in bytes: 10 for the 16-bit size and the four-value box, then 4 per point. A
    // triangle with its closing point gives 26.
    polygon.size = static_cast<int16_t>(10 + 4 * polygon.points.size());
    return polygon;
}

void VS_VectorizingCanvasQDDrawer::EraseAll()
{
    if (!m_raster || m_raster->IsEmpty())
        return;
    // Row by row, because a row's stride may be longer than its width of one byte a pixel.
    for (uint32_t y = 0; y < m_raster->GetHeight(); ++y)
        std::memset(m_raster->GetPixelAddress(0, y), 0, m_raster->GetWidth());
}

void VS_VectorizingCanvasQDDrawer::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!m_raster || m_raster->IsEmpty())
        return;
    // The rectangle is half-open and clipped to the raster; right and bottom are excluded.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int32_t>(m_raster->GetWidth()));
    bottom = std::min(bottom, static_cast<int32_t>(m_raster->GetHeight()));
    if (left >= right || top >= bottom)
        return;
    for (int32_t y = top; y < bottom; ++y)
        std::memset(m_raster->GetPixelAddress(static_cast<uint32_t>(left), static_cast<uint32_t>(y)), 255,
                    static_cast<size_t>(right - left));
}

void VS_VectorizingCanvasQDDrawer::PaintPoly(const VS_QDPolygon& polygon)
{
    if (!m_raster || m_raster->IsEmpty() || polygon.points.size() < 3)
        return;
    const int32_t width = static_cast<int32_t>(m_raster->GetWidth());
    const int32_t firstRow = std::max<int32_t>(polygon.top, 0);
    const int32_t lastRow = std::min<int32_t>(polygon.bottom, static_cast<int32_t>(m_raster->GetHeight()) - 1);
    std::vector<double> crossings;
    const std::vector<VS_QDPoint>& pts = polygon.points;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // Pixel centres decide: the fill covers what the outline encloses on
        // the integer grid, and a polygon's lower and right edges stay out.
        const double y = row + 0.5;
        crossings.clear();
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const double y0 = pts[k].v, y1 = pts[k + 1].v;
            // An edge counts only when it straddles y, so horizontal edges add nothing and no
            // crossing is counted twice.
            if ((y0 <= y) == (y1 <= y))
                continue;
            const double x0 = pts[k].h, x1 = pts[k + 1].h;
            crossings.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings are paired first with second and third with fourth, which fills by the
        // even-odd rule.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // A pixel is painted when its centre lies between two crossings. Crossings at 2.0 and
            // 5.0 give ceil(1.5)=2 to ceil(4.5)=5, so pixels 2, 3 and 4 are painted.
            const double from = std::ceil(crossings[k] - 0.5);
            const double to = std::ceil(crossings[k + 1] - 0.5);
            const int32_t left = static_cast<int32_t>(std::max(from, 0.0));
            const int32_t right = static_cast<int32_t>(std::min(to, static_cast<double>(width)));
            if (left < right)
                std::memset(m_raster->GetPixelAddress(static_cast<uint32_t>(left), static_cast<uint32_t>(row)), 255,
                            static_cast<size_t>(right - left));
        }
    }
}

void VS_VectorizingCanvasQDDrawer::PaintLine(VS_QDPoint from, VS_QDPoint to)
{
    if (!m_raster || m_raster->IsEmpty() || m_penSize <= 0)
        return;
    int32_t x = from.h, y = from.v;
    const int32_t x1 = to.h, y1 = to.v;
    // Bresenham stepping with dy kept negative; x and y may both step in one pass. From (0,0) to
    // (3,1) the pen lands at (0,0), (1,0), (2,1) and (3,1).
    const int32_t dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int32_t sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    const int32_t pen = m_penSize;
    const int32_t w = static_cast<int32_t>(m_raster->GetWidth()), h = static_cast<int32_t>(m_raster->GetHeight());
    int32_t error = dx + dy;
    for (;;) {
        // The pen square has its top-left corner at the line point. Squares wholly off the raster
        // are skipped, and the rest are clipped by FillRect.
        if (x + pen > 0 && y + pen > 0 && x < w && y < h)
            FillRect(x, y, x + pen, y + pen);
        if (x == x1 && y == y1)
            break;
        const int32_t e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void VS_VectorizingCanvasQDDrawer::DrawTriangleFan(const VS_VertexArray* v, const VS_ColorArray*)
{
    if (!v || v->empty())
        return;
    // A fan longer than one record holds is painted as several fans round
    // the same hub rather than written past the record.
    const size_t runMax = kMaxPolygonPoints - 2;
    // A fan of up to runMax + 1 vertices, hub included, fits one record with its closing point.
    if (v->size() <= runMax + 1) {
        PaintPoly(BuildPolygon(*v, 0, v->size()));
        return;
    }
    // Each run is the hub plus up to runMax rim vertices. Start steps by runMax - 1, so each run
    // begins at the last rim vertex of the run before and the triangle between them is kept. A run
    // needs at least two rim vertices.
    for (size_t start = 1; start + 1 < v->size(); start += runMax - 1) {
        const size_t count = std::min(runMax, v->size() - start);
        VS_VertexArray run;
        run.reserve(count + 1);
        run.push_back((*v)[0]);
        run.insert(run.end(), v->begin() + static_cast<std::ptrdiff_t>(start),
                   v->begin() + static_cast<std::ptrdiff_t>(start + count));
        PaintPoly(BuildPolygon(run, 0, run.size()));
    }
}

void VS_VectorizingCanvasQDDrawer::DrawLines(const VS_VertexArray* v, const VS_ColorArray*)
{
    if (!v)
        return;
    // An odd last vertex has no partner and draws nothing.
    for (size_t k = 0; k + 1 < v->size(); k += 2) {
        const VS_QDPoint a{ToQDCoordinate((*v)[k].y), ToQDCoordinate((*v)[k].x)};
        const VS_QDPoint b{ToQDCoordinate((*v)[k + 1].y), ToQDCoordinate((*v)[k + 1].x)};
        PaintLine(a, b);
    }
}

void VS_VectorizingCanvasQDDrawer::SetLineWidth(int32_t width)
{
    // Negative widths become 0, which makes PaintLine draw nothing.
    m_penSize = std::clamp(width, 0, 32767);
}
