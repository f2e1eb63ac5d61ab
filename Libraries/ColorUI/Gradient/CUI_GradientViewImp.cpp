/*
 * Runs the gradient editor's marker band. The engine object is itself the CM_Color being edited,
 * and it turns mouse events into marker additions, moves, removals and selections, which it
 * reports through the view bridge. SetRects must come before any pixel mapping: until then the
 * strip width is 0, so PositionForPixel fails and no marker can be added or moved. Dragging below
 * the band takes the selected marker out and keeps a copy, bringing the pointer back puts the copy
 * back in, and mouse-up ends that state.
 */
#include "Gradient/CUI_GradientViewImp.h"

#include "Gradient/CUI_GradientViewBridge.h"

#include <algorithm>

uint32_t CUI_PackColor(CM_RGBA color)
{
    // Red goes in the low byte and alpha in the top byte: r 1, g 2, b 3, a 4 pack to 0x04030201.
    return uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24;
}

CM_RGBA CUI_UnpackColor(uint32_t packed)
{
    // This is the inverse of CUI_PackColor; each uint8_t cast keeps only the low 8 bits of the
    // shifted value.
    return CM_RGBA(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24));
}

CUI_GradientViewImp::CUI_GradientViewImp(CUI_GradientViewBridge* view)
    : CM_Color("Gradient editor data", kLinear, -1, 0), m_view(view)
{
}

int32_t CUI_GradientViewImp::SetGradient(const CM_BaseColorObj* color)
{
    // An object that is not a CM_Color leaves the previous content in place, and the steps below
    // still run on it.
    if (const auto* colour = dynamic_cast<const CM_Color*>(color))
        CopyColorFrom(*colour);
    if (GetGradientType() == kSolid)
        SetGradientType(kLinear);
    const CM_MarkerList& markers = GetMarkers();
    // The first marker becomes selected and supplies the marker colour; with no markers, id 0 and
    // a default CM_RGBA are used.
    m_selectedId = markers.empty() ? 0 : markers.front().id;
    m_markerColor = markers.empty() ? CM_RGBA() : markers.front().color;
    // Clears any drag-out state left over from an earlier gradient.
    m_draggedOut = 0;
    return GetGradientType();
}

void CUI_GradientViewImp::SetMarkerColor(CM_RGBA color)
{
    m_markerColor = color;
    const CM_MarkerList& markers = GetMarkers();
    // The marker is found by a linear search on id; when the selected id is missing, only
    // m_markerColor changes.
    auto it = std::find_if(markers.begin(), markers.end(), [this](const CM_GradientData& m) { return m.id == m_selectedId; });
    if (it == markers.end())
        return;
    CM_GradientData marker = *it;
    marker.color = color;
    UpdateMarker(marker);
}

CM_RGBA CUI_GradientViewImp::SelectedMarkerColor()
{
    const CM_MarkerList& markers = GetMarkers();
    auto it = std::find_if(markers.begin(), markers.end(), [this](const CM_GradientData& m) { return m.id == m_selectedId; });
    // When the selected marker is gone, the marker colour stored last is answered unchanged.
    if (it != markers.end())
        m_markerColor = it->color;
    return m_markerColor;
}

void CUI_GradientViewImp::SetRects(CUI_GradientRect editor, CUI_GradientRect marker, int editorWidth, int markerOffset)
{
    m_editorRect = editor;
    m_markerRect = marker;
    m_editorWidth = editorWidth;
    m_markerOffset = markerOffset;
}

int CUI_GradientViewImp::PixelForPosition(double t) const
{
    // Position 0 maps to the marker offset and position 1 to offset + width - 1: with width 200
    // and offset 6, t 0.5 gives int(99.5) + 6 = 105.
    return int(double(m_editorWidth - 1) * t) + m_markerOffset;
}

bool CUI_GradientViewImp::PositionForPixel(int x, double& t) const
{
    // A view narrower than its two margins has no strip to place a marker
    // on; a position made from it would be infinite or negative.
    if (m_editorWidth <= 0)
        return false;
    // The full width is the divisor: x 105 with offset 6 and width 200 gives 99 / 200 = 0.495, and
    // pixels left of the offset give negative positions.
    t = double(x - m_markerOffset) / double(m_editorWidth);
    return true;
}

void CUI_GradientViewImp::DrawMarkers() const
{
    if (!m_view)
        return;
    for (const CM_GradientData& marker : GetMarkers()) {
        CM_RGBA opaque = marker.color;
        // Markers are drawn fully opaque, whatever alpha they store.
        opaque.a = 255;
        m_view->DrawOneMarker(PixelForPosition(marker.position), CUI_PackColor(opaque), marker.id == m_selectedId);
    }
}

void CUI_GradientViewImp::MarkerMouseDown(int px, int py)
{
    const CM_MarkerList& markers = GetMarkers();
    // Hit tests use x measured from the band's left edge, the same frame PixelForPosition answers
    // in.
    const int x = px - m_markerRect.left;
    // The walk runs from the last marker to the first, so where markers overlap, the one drawn
    // last (on top) wins.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        // A hit box starts 4.5 pixels left of the marker's pixel and is 11 wide, with all bounds
        // exclusive: for pixel 105, left is int(100.5) = 100 and right is 111, so x from 101 to
        // 110 hits.
        const int left = int(double(PixelForPosition(it->position)) - 4.5);
        const int right = left + 11;
        const int top = m_markerRect.top;
        // y grows upwards, so the box reaches 16 pixels down from the band's top.
        const int bottom = top - 16;
        if (!(left < x && x < right && bottom < py && py < top))
            continue;
        // Clicking the marker that is already selected returns without calling the view.
        if (it->id != m_selectedId) {
            m_selectedId = it->id;
            if (m_view) {
                m_view->ChangeSelection();
                m_view->Redisplay();
            }
        }
        return;
    }
    // A click that misses every marker adds one only when it lands inside the strip horizontally
    // and within the band's top 16 pixels, while fewer than 8 markers exist and the strip has
    // width.
    const bool inStrip = m_editorRect.left < px && px < m_editorRect.right;
    const bool inBand = m_markerRect.top - 16 < py && py < m_markerRect.top;
    double position = 0.0;
    if (!inStrip || !inBand || int(markers.size()) >= kMaxMarkers || !PositionForPixel(x, position))
        return;
    // The new marker takes the current marker colour and becomes selected under the id AddMarker
    // answers.
    m_selectedId = AddMarker(CM_GradientData(position, m_markerColor));
    if (m_view) {
        m_view->ChangeSelection();
        m_view->Redisplay();
        m_view->NotifyGradChange();
    }
}

void CUI_GradientViewImp::MarkerMouseDragged(int px, int py)
{
    double position = 0.0;
    // This only tests that the strip has width; the position found here is overwritten below.
    if (!PositionForPixel(0, position))
        return;
    // The pointer is held between the strip's edges; max keeps the clamp range valid if right lies
    // left of left.
    px = std::clamp(px, m_editorRect.left, std::max(m_editorRect.left, m_editorRect.right));
    // Below the band, the marker is taken out once per drag, and only while more than 2 markers
    // exist, so this step never leaves fewer than two.
    if (py < m_markerRect.bottom) {
        if (int(GetMarkers().size()) > kMinMarkers && !m_draggedOut) {
            // This copy is what a return into the band puts back.
            m_savedMarker = GetMarker(m_selectedId);
            const int index = RemoveMarker(m_selectedId);
            const CM_MarkerList& markers = GetMarkers();
            if (index >= 0 && !markers.empty())
                m_selectedId = markers[size_t(index) < markers.size() ? size_t(index) : 0].id;
            m_draggedOut = 1;
        }
    } else {
        if (m_draggedOut) {
            // The id AddMarker answers for the restored copy becomes the selection.
            m_selectedId = AddMarker(m_savedMarker);
            m_draggedOut = 0;
        }
        CM_GradientData marker = GetMarker(m_selectedId);
        // GetMarker's result is used only when its id matches, so a missing marker is left alone.
        if (marker.id == m_selectedId && PositionForPixel(px - m_markerRect.left, position)) {
            marker.position = position;
            UpdateMarker(marker);
        }
    }
    // The view is notified on every drag step, including steps that changed nothing.
    if (m_view) {
        m_view->NotifyGradChange();
        m_view->Redisplay();
    }
}

void CUI_GradientViewImp::MarkerMouseUp()
{
    // Only a drag that ended with the marker out needs work here: the removal stands, and the view
    // reports the new selection.
    if (!m_draggedOut)
        return;
    m_draggedOut = 0;
    if (m_view) {
        m_view->ChangeSelection();
        m_view->Redisplay();
    }
}

CUI_GradientViewImp* CUI_GradientViewImp_create(CUI_GradientViewBridge* view) { return new CUI_GradientViewImp(view); }

void CUI_GradientViewImp_delete(CUI_GradientViewImp* imp) { delete imp; }

int32_t CUI_GradientViewImp_setGradient(CUI_GradientViewImp* imp, const CM_BaseColorObj* color)
{
    return imp ? imp->SetGradient(color) : 0;
}

// The engine object is the colour, so the pointer is answered as it is, null included.
CM_Color* CUI_GradientViewImp_color(CUI_GradientViewImp* imp) { return imp; }

int32_t CUI_GradientViewImp_gradientType(const CUI_GradientViewImp* imp) { return imp ? imp->GetGradientType() : 0; }

void CUI_GradientViewImp_setGradientType(CUI_GradientViewImp* imp, int32_t type)
{
    if (imp)
        imp->SetGradientType(type);
}

void CUI_GradientViewImp_setMarkerColor(CUI_GradientViewImp* imp, CM_RGBA color)
{
    if (imp)
        imp->SetMarkerColor(color);
}

CM_RGBA CUI_GradientViewImp_markerColor(const CUI_GradientViewImp* imp) { return imp ? imp->GetMarkerColor() : CM_RGBA(); }

CM_RGBA CUI_GradientViewImp_selectedMarkerColor(CUI_GradientViewImp* imp)
{
    return imp ? imp->SelectedMarkerColor() : CM_RGBA();
}

void CUI_GradientViewImp_setRects(CUI_GradientViewImp* imp, CUI_GradientRect editor, CUI_GradientRect marker,
                                  int editorWidth, int markerOffset)
{
    if (imp)
        imp->SetRects(editor, marker, editorWidth, markerOffset);
}

void CUI_GradientViewImp_drawMarkers(const CUI_GradientViewImp* imp)
{
    if (imp)
        imp->DrawMarkers();
}

void CUI_GradientViewImp_mouseDown(CUI_GradientViewImp* imp, int x, int y)
{
    if (imp)
        imp->MarkerMouseDown(x, y);
}

void CUI_GradientViewImp_mouseDragged(CUI_GradientViewImp* imp, int x, int y)
{
    if (imp)
        imp->MarkerMouseDragged(x, y);
}

void CUI_GradientViewImp_mouseUp(CUI_GradientViewImp* imp)
{
    if (imp)
        imp->MarkerMouseUp();
}
