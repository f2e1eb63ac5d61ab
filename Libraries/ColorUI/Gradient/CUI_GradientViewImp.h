#pragma once

#include "Color/CM_Color.h"

#include <cstdint>

class CM_BaseColorObj;
class CUI_GradientViewBridge;

// Left, top, right and bottom of a rectangle in the view's coordinates,
// which grow upwards: top is above bottom.
struct CUI_GradientRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The gradient editor's engine side: itself the colour being edited (a
// working copy), with the marker the user works on. Markers map to pixels
// of the marker band, whose left edge lies `markerOffset` pixels left of
// the strip's.
class CUI_GradientViewImp : public CM_Color {
public:
    static constexpr int kMaxMarkers = 8;
    static constexpr int kMinMarkers = 2;

    explicit CUI_GradientViewImp(CUI_GradientViewBridge* view);

    // Takes the colour's current markers, type and marker counter; a solid
    // colour is edited as a linear gradient. Answers the type edited.
    int32_t SetGradient(const CM_BaseColorObj* color);
    // The selected marker takes the colour, where it is.
    void SetMarkerColor(CM_RGBA color);
    CM_RGBA GetMarkerColor() const { return m_markerColor; }
    // The selected marker's colour becomes the current marker colour.
    CM_RGBA SelectedMarkerColor();
    int32_t GetSelectedMarkerId() const { return m_selectedId; }

    // From the view's bounds: the strip is the upper two thirds inset by 6
    // pixels on either side, the band the lower third.
    void SetRects(CUI_GradientRect editor, CUI_GradientRect marker, int editorWidth, int markerOffset);
    const CUI_GradientRect& GetEditorRect() const { return m_editorRect; }
    const CUI_GradientRect& GetMarkerRect() const { return m_markerRect; }
    int GetEditorWidth() const { return m_editorWidth; }

    int PixelForPosition(double t) const;
    // A strip without width has no positions: false then.
    bool PositionForPixel(int x, double& t) const;

    void DrawMarkers() const;
    void MarkerMouseDown(int px, int py);
    void MarkerMouseDragged(int px, int py);
    void MarkerMouseUp();
    bool IsDraggedOut() const { return m_draggedOut != 0; }

private:
    CUI_GradientViewBridge* m_view;
    int32_t m_selectedId = 0;
    int m_draggedOut = 0;
    CM_GradientData m_savedMarker;
    CM_RGBA m_markerColor;
    CUI_GradientRect m_editorRect;
    CUI_GradientRect m_markerRect;
    int m_editorWidth = 0;
    int m_markerOffset = 0;
};

// Plain entries of the view; each does nothing (or answers 0 or null) for a
// null engine object.
CUI_GradientViewImp* CUI_GradientViewImp_create(CUI_GradientViewBridge* view);
void CUI_GradientViewImp_delete(CUI_GradientViewImp* imp);
int32_t CUI_GradientViewImp_setGradient(CUI_GradientViewImp* imp, const CM_BaseColorObj* color);
CM_Color* CUI_GradientViewImp_color(CUI_GradientViewImp* imp);
int32_t CUI_GradientViewImp_gradientType(const CUI_GradientViewImp* imp);
void CUI_GradientViewImp_setGradientType(CUI_GradientViewImp* imp, int32_t type);
void CUI_GradientViewImp_setMarkerColor(CUI_GradientViewImp* imp, CM_RGBA color);
CM_RGBA CUI_GradientViewImp_markerColor(const CUI_GradientViewImp* imp);
CM_RGBA CUI_GradientViewImp_selectedMarkerColor(CUI_GradientViewImp* imp);
void CUI_GradientViewImp_setRects(CUI_GradientViewImp* imp, CUI_GradientRect editor, CUI_GradientRect marker,
                                  int editorWidth, int markerOffset);
void CUI_GradientViewImp_drawMarkers(const CUI_GradientViewImp* imp);
void CUI_GradientViewImp_mouseDown(CUI_GradientViewImp* imp, int x, int y);
void CUI_GradientViewImp_mouseDragged(CUI_GradientViewImp* imp, int x, int y);
void CUI_GradientViewImp_mouseUp(CUI_GradientViewImp* imp);
// red + green << 8 + blue << 16 + alpha << 24.
uint32_t CUI_PackColor(CM_RGBA color);
CM_RGBA CUI_UnpackColor(uint32_t packed);
