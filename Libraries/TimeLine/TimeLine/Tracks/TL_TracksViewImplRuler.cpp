// The frame ruler above each pane's tracks: its drawing, and presses that
// move the current frame or the handles of a custom playback range.
#include "Tracks/TL_TracksViewImpl.h"

#include "Draw/TL_DrawPrimitives.h"
#include "Model/TL_Color.h"
#include "Model/TL_LayerList.h"

#include <algorithm>
#include <cstdio>

namespace {

// Adds delta to each channel in int arithmetic and clamps the sum to 0..255, with alpha forced
// opaque; for example, 240 + 13 gives 253 and 10 - 27 gives 0.
TL_Color TL_RulerShifted(const TL_Color& color, int delta)
{
    auto shift = [delta](uint8_t channel) { return static_cast<uint8_t>(std::clamp(channel + delta, 0, 255)); };
    return TL_Color(shift(color.GetRed()), shift(color.GetGreen()), shift(color.GetBlue()), 255);
}

// Fills a black diamond 4 pixels wide and 4 tall whose top point is at (x, top).
void TL_RulerDiamond(cairo_t* context, double x, double top)
{
    const TL_Point corners[] = {{x, top}, {x - 2, top + 2}, {x, top + 4}, {x + 2, top + 2}};
    TL_FillPolygon(context, 4, corners, TL_Color(0, 0, 0, 255));
}

// True when (x, y) lies in the half-open box from (0, 0) to (width, height).
bool TL_RulerContains(int width, int height, int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }

} // namespace

// Without a layer list the limit is 16000, so 15999 is the last frame a press can reach.
int TL_TracksViewImpl::LastReachableFrame() const
{
    // Dialogs and edits keep frames below the maximum; a press must too, or
    // the frame would reach the settings and playback unchecked.
    return (m_layerList ? m_layerList->GetMaxFrame() : 16000) - 1;
}

// When following the scene, last is first plus GetLastShownFrame(true), taken as at least 1, minus
// 1, so first 10 and 24 give 10..33. Otherwise the range is the custom m_rangeStart..m_rangeEnd.
void TL_TracksViewImpl::GetRulerRange(int* first, int* last) const
{
    if (m_rangeFollowsScene && m_layerList) {
        *first = m_layerList->GetFirstShownFrame();
        *last = *first + std::max(m_layerList->GetLastShownFrame(true), 1) - 1;
        return;
    }
    *first = m_rangeStart;
    *last = m_rangeEnd;
}

void TL_TracksViewImpl::DrawRulerBackground(cairo_t* context, NSRect bounds, NSRect, int offset)
{
    const double W = static_cast<int>(bounds.width);
    const double H = static_cast<int>(bounds.height);
    const TL_Color gray = TL_Color::LightGray();
    TL_FillRect(context, TL_Rect{0, 1, W, H - 3}, gray);
    TL_DrawLine(context, TL_Point{0, 0}, TL_Point{W, 0}, TL_Color::ControlHighlight());
    TL_DrawLine(context, TL_Point{0, H - 1}, TL_Point{W, H - 1}, TL_Color::ControlDarkShadow());
    TL_DrawLine(context, TL_Point{0, H - 2}, TL_Point{W, H - 2}, TL_Color::ControlShadow());

    const int frames = m_layerList ? m_layerList->GetFrameCount(false) : 0;
    // The right edge of the scene's last frame column in view coordinates, never below 0;
    // everything right of it is darkened. For example, last column 9, width 13 and offset -20 give
    // 110.
    const int sceneEnd = std::max(0, (ColumnOf(frames - 1) + 1) * m_frameWidth + offset);
    TL_FillRect(context, TL_Rect{static_cast<double>(sceneEnd), 1, W, H - 3}, TL_RulerShifted(gray, -27));

    int first = 0;
    int last = 0;
    GetRulerRange(&first, &last);
    const int cs = ColumnOf(first);
    const int ct = ColumnOf(last);
    const double left = cs * m_frameWidth + offset;
    // The box spans columns cs to ct inclusive, so a one-column range is still one frame wide.
    TL_DrawBevelBox(context, TL_Rect{left, H - 15, static_cast<double>((ct - cs) * m_frameWidth + m_frameWidth), 8},
                    TL_Color::ControlShadow(), TL_RulerShifted(gray, 13), TL_Color(60, 60, 60, 255));
    // A range that follows the scene shows no handles, matching RulerMouseDown, which hit-tests
    // them only for a custom range.
    if (m_rangeFollowsScene)
        return;
    // The end handle sits on the right edge of the last column and the start handle on the left
    // edge of the first, the same spots RulerMouseDown measures from.
    TL_RulerDiamond(context, ct * m_frameWidth + m_frameWidth + offset, H - 13);
    TL_RulerDiamond(context, left, H - 13);
}

void TL_TracksViewImpl::DrawRulerTicks(cairo_t* context, NSRect bounds, NSRect, int offset)
{
    const int W = static_cast<int>(bounds.width);
    const int H = static_cast<int>(bounds.height);
    const TL_Color shadow = TL_Color::ControlShadow();
    // Covers columns from one left of the first visible column to the one the right edge cuts; for
    // example, offset -30, width 13 and W 100 give columns 1 to 10.
    const int firstColumn = std::max(0, -offset / m_frameWidth - 1);
    const int lastColumn = (W - offset + m_frameWidth - 1) / m_frameWidth;
    int x = firstColumn * m_frameWidth + offset;
    // Saving and restoring keeps the shadow colour set as source from outliving this call.
    cairo_save(context);
    cairo_set_source_rgb(context, shadow.GetRed() / 255.0, shadow.GetGreen() / 255.0, shadow.GetBlue() / 255.0);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Every m_labelInterval-th column, counting from 1, is labelled with its first frame plus
        // one, so with an interval of 5, columns 4 and 9 are labelled. A label is drawn only when
        // its start point lies inside the ruler.
        if ((column + 1) % m_labelInterval == 0 && TL_RulerContains(W, H, x, H - 19)) {
            char label[16];
            std::snprintf(label, sizeof label, "%i", FirstFrameOf(column) + 1);
            TL_DrawText(context, TL_Point{static_cast<double>(x), static_cast<double>(H - 19)}, label);
        }
        // A 3-pixel tick is drawn on each column's right edge.
        const int tick = x + m_frameWidth;
        if (TL_RulerContains(W, H, tick, H - 3))
            TL_DrawLine(context, TL_Point{static_cast<double>(tick), static_cast<double>(H - 3)},
                        TL_Point{static_cast<double>(tick), static_cast<double>(H - 6)}, shadow);
        x += m_frameWidth;
    }
    cairo_restore(context);
}

void TL_TracksViewImpl::DrawRulerCurrentFrame(cairo_t* context, NSRect bounds, NSRect, int offset)
{
    const double H = static_cast<int>(bounds.height);
    const int column = ColumnOf(m_currentFrame);
    // The marker fills the column less one pixel, up to 7 pixels wide, and is centred in wider
    // columns: width 13 gives an inset of 2, edges at x0 + 2 and x0 + 8, and the point at x0 + 6.
    const int width = m_frameWidth < 8 ? m_frameWidth - 1 : 7;
    const int inset = m_frameWidth < 8 ? 0 : (m_frameWidth - 8) / 2;
    const int x0 = offset + 1 + column * m_frameWidth;
    const double left = x0 + inset;
    const double right = left + width - 1;
    const double mid = x0 + (m_frameWidth - 1) / 2;
    const TL_Point pentagon[] = {{left, 0}, {right, 0}, {right, H - 6}, {mid, H - 1}, {left, H - 6}};
    TL_FillPolygon(context, 5, pentagon, TL_Color(255, 0, 0, 255));
    const TL_Color light(255, 196, 196, 255);
    const TL_Color dark(128, 0, 0, 255);
    // Light top and left edges and dark right and lower edges give the marker a raised look.
    TL_DrawLine(context, pentagon[0], pentagon[1], light);
    TL_DrawLine(context, pentagon[4], pentagon[0], light);
    TL_DrawLine(context, pentagon[1], pentagon[2], dark);
    TL_DrawLine(context, pentagon[2], pentagon[3], dark);
    TL_DrawLine(context, pentagon[3], pentagon[4], dark);
}

// The drag mode is chosen once here and kept by every RulerFollow until the next press. The handle
// reach is half a column, at most 4 pixels, so width 13 gives 4 and width 5 gives 2.
void TL_TracksViewImpl::RulerMouseDown(int x, int, unsigned, int offset, int)
{
    const int tracksX = x - offset;
    m_rulerDragMode = 0;
    if (!m_rangeFollowsScene) {
        const int reach = std::min(m_frameWidth / 2, 4);
        const int startX = ColumnOf(m_rangeStart) * m_frameWidth;
        const int endX = (ColumnOf(m_rangeEnd) + 1) * m_frameWidth;
        // Both in reach only for a one-column range: the start handle wins.
        if (startX - reach <= tracksX && tracksX <= startX + reach)
            m_rulerDragMode = -1;
        else if (endX - reach <= tracksX && tracksX <= endX + reach)
            m_rulerDragMode = 1;
    }
    // Following at once means a click alone moves the frame or the handle.
    RulerFollow(tracksX);
}

// Returns whether anything changed.
bool TL_TracksViewImpl::RulerFollow(int tracksX)
{
    if (m_rulerDragMode < 0)
        return SetRangeStartAt(tracksX);
    if (m_rulerDragMode > 0)
        return SetRangeEndAt(tracksX);
    return SetCurrentFrameAt(tracksX, 0);
}

bool TL_TracksViewImpl::RulerMouseDragged(int x, int, unsigned, int offset, int) { return RulerFollow(x - offset); }

bool TL_TracksViewImpl::RulerMouseUp(int x, int, unsigned, int offset, int) { return RulerFollow(x - offset); }

bool TL_TracksViewImpl::SetCurrentFrameAt(int x, int)
{
    // The column is held between the columns of frame 0 and of the last reachable frame, and the
    // frame set is that column's first frame. An unchanged frame returns false without calling
    // SetCurrentFrame.
    const int column = std::clamp(std::max(x, 0) / m_frameWidth, ColumnOf(0), ColumnOf(LastReachableFrame()));
    const int frame = FirstFrameOf(column);
    if (frame == m_currentFrame)
        return false;
    SetCurrentFrame(frame, 0);
    return true;
}

bool TL_TracksViewImpl::SetRangeStartAt(int x)
{
    // The start never passes the end: with an end of 20, a pointer over frame 30 gives 20.
    const int frame = std::min(FirstFrameOf(std::max(x, 0) / m_frameWidth), m_rangeEnd);
    if (frame == m_rangeStart)
        return false;
    m_rangeStart = frame;
    return true;
}

bool TL_TracksViewImpl::SetRangeEndAt(int x)
{
    // The end handle is the right edge of the last column, so the pointer's column gives the frame
    // before that column's first; for example, x 130 with width 13 gives column 10 and
    // FirstFrameOf(10) - 1. The result stays between m_rangeStart and LastReachableFrame.
    const int frame =
        std::min(std::max(FirstFrameOf(std::max(x, 0) / m_frameWidth) - 1, m_rangeStart), LastReachableFrame());
    if (frame == m_rangeEnd)
        return false;
    m_rangeEnd = frame;
    return true;
}
