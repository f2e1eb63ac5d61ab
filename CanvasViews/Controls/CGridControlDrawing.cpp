// The grid's two drawings, each in two forms: at once through a Cairo
// canvas's builder and drawer, or recorded into the display-list cache and
// replayed (OpenGL, and Cairo canvases without a drawer).
#include "Controls/CGridControl.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Canvas/VS_Canvas.h"
#include "DisplayList/VS_CanvasObj.h"
#include "Fonts/VS_Font.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Quartz/VS_CoreCanvasDrawer.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Frame grey draws the field guide's frame, dividers and axes, and the pixel grid's dark lines and
// border. Light grey draws the diagonals, the inset and wide lines, every label, and the pixel
// grid's light lines. Red and green are only the pixel grid's two axes.
const VS_Color kGridDrawingFrameGrey(140, 140, 140, 255);
const VS_Color kGridDrawingLightGrey(214, 214, 214, 255);
const VS_Color kGridDrawingRed(255, 0, 0, 255);
const VS_Color kGridDrawingGreen(0, 255, 0, 255);

// Placement flags of a label against its anchor.
enum : int32_t {
    // A label takes one horizontal flag (Right, Left, CentreX) and one vertical flag (Below,
    // Above, CentreY). The recorded form tests each group in that order, so the first flag set
    // wins. The immediate form hands the bits unchanged to the drawer.
    kGridLabelRight = 1,
    kGridLabelLeft = 2,
    kGridLabelCentreX = 4,
    kGridLabelBelow = 8,
    kGridLabelAbove = 16,
    kGridLabelCentreY = 32,
};

// The recorded lists are found within this factor of their scale key; the
// field guide's keys lie a factor 4 apart, one list per set of labels.
constexpr float kGridDrawingTolerance = 2.0f;

// The anchor is in world units, with the origin at the grid centre. A value of zero or more prints
// as a decimal number, and a negative value prints as the character whose code is its negation.
struct GridLabel {
    double x, y;
    int value;
    int32_t flags;
};

// Adds one segment as a vertex pair, so it only makes sense between BeginLines and End.
void GridDrawingLine(VS_Canvas& canvas, double x0, double y0, double x1, double y1)
{
    canvas.Vertex(UT_Vector3(x0, y0, 0.0));
    canvas.Vertex(UT_Vector3(x1, y1, 0.0));
}

// The field guide's lines. `snap` makes the recorded form's whole units.
void GridDrawingFieldGuideLines(VS_Canvas& canvas, double hw, double hh, int n, bool insetLines, float inset,
                                bool wideLines, float wideAspect, const std::function<double(double)>& snap)
{
    // A closed strip of five vertices, with the fifth repeating the first. The frame and the
    // dividers use whatever line width the canvas has on entry.
    canvas.BeginLineStrip();
    canvas.Color(kGridDrawingFrameGrey);
    canvas.Vertex(UT_Vector3(-hw, -hh, 0.0));
    canvas.Vertex(UT_Vector3(hw, -hh, 0.0));
    canvas.Vertex(UT_Vector3(hw, hh, 0.0));
    canvas.Vertex(UT_Vector3(-hw, hh, 0.0));
    canvas.Vertex(UT_Vector3(-hw, -hh, 0.0));
    canvas.End();

    canvas.BeginLines();
    canvas.Color(kGridDrawingFrameGrey);
    // Each half is split into n bands, with i running from 1 to n - 1 and mirrored about the
    // centre. The centre itself is left to the axes. Example: hh = 300, n = 12 gives y = 25, 50,
    // …, 275. With truncation, hh = 225 gives 18.75 → 18. Snapping the positive distance before
    // negating keeps both sides symmetric.
    for (int i = 1; i < n; ++i) {
        const double y = snap(i * hh / n);
        GridDrawingLine(canvas, -hw, -y, hw, -y);
        GridDrawingLine(canvas, -hw, y, hw, y);
    }
    for (int i = 1; i < n; ++i) {
        const double x = snap(i * hw / n);
        GridDrawingLine(canvas, x, -hh, x, hh);
        GridDrawingLine(canvas, -x, -hh, -x, hh);
    }
    canvas.End();

    // The axes are drawn at width 3 after the dividers. Width 1 is restored before the diagonals,
    // so the rest of this drawing and later drawing do not inherit the thick width.
    canvas.SetLineWidth(3);
    canvas.BeginLines();
    canvas.Color(kGridDrawingFrameGrey);
    GridDrawingLine(canvas, 0.0, -hh, 0.0, hh);
    GridDrawingLine(canvas, -hw, 0.0, hw, 0.0);
    canvas.End();

    canvas.SetLineWidth(1);
    canvas.BeginLines();
    canvas.Color(kGridDrawingLightGrey);
    GridDrawingLine(canvas, -hw, -hh, hw, hh);
    GridDrawingLine(canvas, hw, -hh, -hw, hh);
    // Only two horizontal lines, at (1 - inset) of the half-height, each spanning ±kx. Example:
    // inset 0.1, hw = 400, hh = 300 gives kx = 360, ky = 270.
    if (insetLines) {
        const double k = 1.0 - inset;
        const double kx = snap(k * hw), ky = snap(k * hh);
        GridDrawingLine(canvas, -kx, -ky, kx, -ky);
        GridDrawingLine(canvas, kx, ky, -kx, ky);
    }
    // Full-width lines at ±hw / wideAspect. Example: hw = 400, wideAspect 1.85 gives 216.2…, or
    // 216 when truncated. They fall inside the frame only for aspects above the frame's own hw /
    // hh.
    if (wideLines) {
        const double y = snap(hw / wideAspect);
        GridDrawingLine(canvas, -hw, y, hw, y);
        GridDrawingLine(canvas, -hw, -y, hw, -y);
    }
    canvas.End();
}

// One letter outside the midpoint of each edge.
std::vector<GridLabel> GridDrawingCompassLabels(double hw, double hh)
{
    // Letters travel as negative values: 'S', 'N', 'E', 'W'.
    return {{0.0, -hh, -'S', kGridLabelBelow | kGridLabelCentreX},
            {0.0, hh, -'N', kGridLabelAbove | kGridLabelCentreX},
            {hw, 0.0, -'E', kGridLabelRight | kGridLabelCentreY},
            {-hw, 0.0, -'W', kGridLabelLeft | kGridLabelCentreY}};
}

// For each divider there are eight labels: both ends of the horizontal lines on the left and right
// edges, and both ends of the vertical lines on the bottom and top edges. Four corner labels
// carrying n follow. That makes 8(n - 1) + 4 labels, so 92 for n = 12.
std::vector<GridLabel> GridDrawingEdgeLabels(double hw, double hh, int n, const std::function<double(double)>& snap)
{
    std::vector<GridLabel> labels;
    for (int i = 1; i < n; ++i) {
        const double y = snap(i * hh / n), x = snap(i * hw / n);
        labels.push_back({-hw, -y, i, kGridLabelLeft | kGridLabelCentreY});
        labels.push_back({-hw, y, i, kGridLabelLeft | kGridLabelCentreY});
        labels.push_back({hw, -y, i, kGridLabelRight | kGridLabelCentreY});
        labels.push_back({hw, y, i, kGridLabelRight | kGridLabelCentreY});
        labels.push_back({x, -hh, i, kGridLabelBelow | kGridLabelCentreX});
        labels.push_back({-x, -hh, i, kGridLabelBelow | kGridLabelCentreX});
        labels.push_back({x, hh, i, kGridLabelAbove | kGridLabelCentreX});
        labels.push_back({-x, hh, i, kGridLabelAbove | kGridLabelCentreX});
    }
    labels.push_back({-hw, -hh, n, kGridLabelBelow | kGridLabelLeft});
    labels.push_back({hw, -hh, n, kGridLabelBelow | kGridLabelRight});
    labels.push_back({-hw, hh, n, kGridLabelAbove | kGridLabelLeft});
    labels.push_back({hw, hh, n, kGridLabelAbove | kGridLabelRight});
    return labels;
}

// Since x = i·hw/n and y = i·hh/n, each anchor is where a divider pair meets a diagonal. The text
// sits on the centre side of the anchor, giving 4(n - 1) labels.
std::vector<GridLabel> GridDrawingDiagonalLabels(double hw, double hh, int n,
                                                 const std::function<double(double)>& snap)
{
    std::vector<GridLabel> labels;
    for (int i = 1; i < n; ++i) {
        const double x = snap(i * hw / n), y = snap(i * hh / n);
        labels.push_back({x, -y, i, kGridLabelBelow | kGridLabelLeft});
        labels.push_back({x, y, i, kGridLabelAbove | kGridLabelLeft});
        labels.push_back({-x, -y, i, kGridLabelBelow | kGridLabelRight});
        labels.push_back({-x, y, i, kGridLabelAbove | kGridLabelRight});
    }
    return labels;
}

// 16 bytes hold any int in decimal, sign and terminator included.
void GridDrawingLabelText(const GridLabel& label, char (&text)[16])
{
    if (label.value < 0)
        std::snprintf(text, sizeof text, "%c", char(-label.value));
    else
        std::snprintf(text, sizeof text, "%d", label.value);
}

// The world size goes through ops.GetPixelSize, so label text scales with zoom like the lines do.
void GridDrawingImmediateLabels(VS_CoreCanvasDrawer& drawer, CGraphicOps& ops, const std::vector<GridLabel>& labels,
                                double worldSize)
{
    const float size = static_cast<float>(ops.GetPixelSize(worldSize));
    // Systems without Courier New have its metric twin, Liberation Mono.
    NSFontObject* font = drawer.CreateFont("Courier New", size);
    drawer.SetFont(font ? font : drawer.CreateFont("Liberation Mono", size));
    char text[16];
    for (const GridLabel& label : labels) {
        GridDrawingLabelText(label, text);
        drawer.DrawText(UT_Point(label.x, label.y), text, ops, label.flags, 0.25f);
    }
}

// Stroke-font labels, placed by their box (lower-left corner) and gaps.
void GridDrawingRecordedLabels(VS_Canvas& canvas, const std::vector<GridLabel>& labels, float size, float gapSize,
                               bool truncate)
{
    // Widest advance and ascent are read before SetSize, and the gaps use them without multiplying
    // by size. Only w and h are scaled by size.
    VS_Font& font = VS_Font::GetStockFont(1);
    const double widest = font.GetWidestAdvance(), height = font.GetAscent();
    const double gapX = 0.1 * gapSize * widest, gapY = 0.1 * gapSize * height;
    font.SetSize(size);
    char text[16];
    for (const GridLabel& label : labels) {
        GridDrawingLabelText(label, text);
        // A letter takes one widest advance scaled by size. Numbers are measured at the size just
        // set.
        double w = size * widest;
        if (label.value >= 0) {
            UT_Vector3 measured;
            font.MeasureText(text, &measured);
            w = measured.x;
        }
        const double h = size * height;
        double x = label.x, y = label.y;
        // The font draws from the box's lower-left corner. Below therefore subtracts the height
        // too. Example: anchor y = -225, h = 6, gapY = 1 gives y = -232.
        if (label.flags & kGridLabelRight)
            x = label.x + gapX;
        else if (label.flags & kGridLabelLeft)
            x = label.x - w - gapX;
        else if (label.flags & kGridLabelCentreX)
            x = label.x - w * 0.5;
        if (label.flags & kGridLabelBelow)
            y = label.y - h - gapY;
        else if (label.flags & kGridLabelAbove)
            y = label.y + gapY;
        else if (label.flags & kGridLabelCentreY)
            y = label.y - h * 0.5;
        // Truncation puts the box corner on whole units, like the truncated lines. Compass labels
        // skip it.
        if (truncate)
            x = std::trunc(x), y = std::trunc(y);
        font.DrawText(canvas, UT_Vector3(x, y, 0.0), text, 0.0);
    }
}

// Keep serves the immediate form's fractional positions, and Truncate serves the recorded form's
// whole units.
double GridDrawingKeep(double v) { return v; }
double GridDrawingTruncate(double v) { return std::trunc(v); }

} // namespace

// A non-null result selects the immediate form. That needs a VS_CoreCanvas that has a drawer.
VS_CoreCanvasDrawer* CGridControl::ImmediateDrawer(VS_Canvas* canvas)
{
    auto* core = dynamic_cast<VS_CoreCanvas*>(canvas);
    return core ? core->GetDrawer() : nullptr;
}

void CGridControl::DrawGrid(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    // The caller's antialiasing setting is saved, forced to 1 for either drawing, and restored
    // afterwards.
    const int32_t antialiasing = canvas->GetAntialiasing();
    canvas->SetAntialiasing(1);
    if (m_kind == kFieldGuide)
        DrawFieldGuide(ops);
    else
        DrawPixelGrid(ops);
    canvas->SetAntialiasing(antialiasing);
}

// While m_displayListValid is zero, every list this owner stored on this canvas is removed. The
// next Find then misses and records afresh.
void CGridControl::DropStaleLists(VS_Canvas& canvas)
{
    if (!m_displayListValid)
        VS_CanvasObjManager::Instance().RemoveOwnerOnCanvas(m_ownerId, &canvas);
}

void CGridControl::DrawFieldGuide(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    if (VS_CoreCanvasDrawer* drawer = ImmediateDrawer(canvas))
        DrawFieldGuideImmediate(ops, *canvas, *drawer);
    else
        RecordFieldGuide(ops, *canvas);
}

void CGridControl::DrawFieldGuideImmediate(CGraphicOps& ops, VS_Canvas& canvas, VS_CoreCanvasDrawer& drawer)
{
    // With 16 fields the frame is widened by 4/3. Height is width / 1.333, a 4:3 frame. Example:
    // field size 600 gives hw = 300, hh = 225. With n = 16 it gives hw = 400, hh = 300.
    const int n = m_fieldCount;
    float width = static_cast<float>(ops.GetFieldSize());
    if (n == 16)
        width *= 1.333333f;
    const float hw = width / 2.0f;
    const float hh = hw / 1.3333332538604736f;
    GridDrawingFieldGuideLines(canvas, hw, hh, n, m_insetLines, m_insetFraction, m_wideFrameLines, m_wideAspect,
                               GridDrawingKeep);

    drawer.SetTextMode(1);
    drawer.SetColor(kGridDrawingLightGrey);
    // Label tiers appear as the zoom grows: compass at zoom ≥ 0.1, edge numbers at ≥ 0.25,
    // diagonal numbers at ≥ 0.5.
    const double zoom = ops.GetZoom();
    if (zoom * 40.0 >= 4.0)
        GridDrawingImmediateLabels(drawer, ops, GridDrawingCompassLabels(hw, hh), 240.0);
    if (zoom * 16.0 >= 4.0)
        GridDrawingImmediateLabels(drawer, ops, GridDrawingEdgeLabels(hw, hh, n, GridDrawingKeep), 96.0);
    if (zoom * 8.0 >= 4.0)
        GridDrawingImmediateLabels(drawer, ops, GridDrawingDiagonalLabels(hw, hh, n, GridDrawingKeep), 48.0);
}

void CGridControl::RecordFieldGuide(CGraphicOps& ops, VS_Canvas& canvas)
{
    const double p = ops.GetPixelSizeLimited();
    // The pixel size picks one of four lists. Example: p = 0.06 gives key 16, which records
    // compass and edge labels but no diagonal ones. Keys 4 apart, found within a factor of 2,
    // never match each other's lists.
    const float key = p >= 0.1 ? 64.0f : p >= 0.05 ? 16.0f : p >= 0.025 ? 4.0f : 1.0f;
    // This runs before Find, so an invalidated list is never replayed.
    DropStaleLists(canvas);
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
    VS_CanvasObjRef list = cache.Find(m_ownerId, &canvas, key, kGridDrawingTolerance);
    if (!list.IsValid()) {
        m_displayListValid = 1;
        canvas.BeginCanvasObj();
        const int n = m_fieldCount;
        // Integer arithmetic keeps the recorded geometry on whole units. Example: width 601 gives
        // hw = 300 and hh = trunc(300 / 1.3333333) = 225. The constant sits just under 4/3, so the
        // exact case does not drop to 224.
        const int32_t width = n == 16 ? static_cast<int32_t>(ops.GetFieldSize() * 1.333333) : ops.GetFieldSize();
        const double hw = width / 2, hh = std::trunc((width / 2) / 1.3333333);
        GridDrawingFieldGuideLines(canvas, hw, hh, n, m_insetLines, m_insetFraction, m_wideFrameLines, m_wideAspect,
                                   GridDrawingTruncate);
        // Every stroke-font label in this list is drawn in this colour.
        canvas.Color(kGridDrawingLightGrey);
        if (key >= 4.0f)
            GridDrawingRecordedLabels(canvas, GridDrawingCompassLabels(hw, hh), 0.8f, 0.8f, false);
        if (key >= 16.0f)
            GridDrawingRecordedLabels(canvas, GridDrawingEdgeLabels(hw, hh, n, GridDrawingTruncate), 0.6f, 0.8f, true);
        if (key >= 64.0f)
            GridDrawingRecordedLabels(canvas, GridDrawingDiagonalLabels(hw, hh, n, GridDrawingTruncate), 0.5f, 0.5f,
                                      true);
        // Detaching ends the recording. The list is stored under the key it was chosen for, then
        // replayed just as a found one would be. If no valid list results, nothing is drawn this
        // time.
        list = VS_CanvasObjRef(canvas.DetachCanvasObj());
        cache.Store(m_ownerId, &canvas, list, key);
    }
    if (list.IsValid())
        list.Get()->Replay(&canvas);
}

void CGridControl::DrawPixelGridLines(CGraphicOps& ops, VS_Canvas& canvas) const
{
    // Lines fall every 50 units, from 50 up to 50(n - 1), which stays inside the border. Example:
    // size 800 gives n = 8, h = 400, and lines at ±50 … ±350.
    const int32_t size = ops.GetFieldSize();
    const int32_t n = size / 100, h = size / 2;
    canvas.SetLineWidth(1);
    // Vertical lines, then horizontal ones, each in its two greys; a
    // horizontal line crosses over every vertical one.
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        for (int dark = 0; dark < 2; ++dark) {
            canvas.BeginLines();
            canvas.Color(dark ? kGridDrawingFrameGrey : kGridDrawingLightGrey);
            for (int32_t i = 1; i < n; ++i) {
                const int32_t at = 50 * i;
                // Multiples of 200 are dark and the rest light. Example: 200 is dark, while 50,
                // 150 and 350 are light. Light lines are drawn first in each direction so the dark
                // ones lie on top.
                if ((at % 200 == 0) != (dark != 0))
                    continue;
                for (const int32_t v : {at, -at}) {
                    if (horizontal)
                        GridDrawingLine(canvas, -h, v, h, v);
                    else
                        GridDrawingLine(canvas, v, -h, v, h);
                }
            }
            canvas.End();
        }
    }
    // Thick red horizontal and green vertical axes are drawn over the grid, then the border. Width
    // 1 is restored at the end.
    canvas.SetLineWidth(3);
    canvas.BeginLines();
    canvas.Color(kGridDrawingRed);
    GridDrawingLine(canvas, -h, 0, h, 0);
    canvas.End();
    canvas.BeginLines();
    canvas.Color(kGridDrawingGreen);
    GridDrawingLine(canvas, 0, h, 0, -h);
    canvas.End();
    canvas.BeginLineStrip();
    canvas.Color(kGridDrawingFrameGrey);
    const int32_t border[5][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}, {-h, h}};
    for (const auto& corner : border)
        canvas.Vertex(UT_Vector3(corner[0], corner[1], 0.0));
    canvas.End();
    canvas.SetLineWidth(1);
}

void CGridControl::DrawPixelGrid(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    // The immediate form draws directly without a list, and still marks m_displayListValid.
    if (ImmediateDrawer(canvas)) {
        DrawPixelGridLines(ops, *canvas);
        m_displayListValid = 1;
        return;
    }
    DropStaleLists(*canvas);
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
    // One list under key 0 serves every zoom, since nothing in this drawing depends on scale.
    VS_CanvasObjRef list = cache.Find(m_ownerId, canvas, 0.0f, kGridDrawingTolerance);
    if (!list.IsValid()) {
        m_displayListValid = 1;
        canvas->BeginCanvasObj();
        DrawPixelGridLines(ops, *canvas);
        list = VS_CanvasObjRef(canvas->DetachCanvasObj());
        cache.Store(m_ownerId, canvas, list, 0.0f);
    }
    if (list.IsValid())
        list.Get()->Replay(canvas);
}
