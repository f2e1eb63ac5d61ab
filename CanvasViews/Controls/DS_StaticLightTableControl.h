#pragma once

#include "Controls/DS_StaticLightTableKey.h"

#include <cstdint>
#include <map>

class AS_DopeSheetDrawingObj;
class CCanvasObjList;
class CGraphicOps;
class CM_PaletteList;
class DS_StaticLightTableElement;
class UT_String;

// The static light table: drawings pinned from the exposure sheet, shown
// washed out under or over the drawing being edited, each with a thumbnail
// for the panel that lists them. One is shared by whoever holds a
// reference (the open project, the drawing view, the panels); it is made by
// the first Acquire and deleted by the Release that drops the last one.
//
// Pins are keys, resolved through the open project each time a pin is drawn
// or rendered: a pin whose level or scene was removed (or whose drawing is
// gone) draws nothing and gets a blank thumbnail, with or without a panel
// following the removals, and shows again once an undo brings it back.
// Main thread only.
class DS_StaticLightTableControl {
public:
    using Map = std::map<DS_StaticLightTableKey, DS_StaticLightTableElement*>;

    static constexpr int32_t kThumbnailWidth = 64;
    static constexpr int32_t kThumbnailHeight = 66;
    static constexpr float kWashAmount = 0.7f;

    static DS_StaticLightTableControl* Acquire();
    static DS_StaticLightTableControl* GetInstance();
    static void Release();
    // The number of references held (0 when none exists).
    static int32_t GetReferenceCount();

    virtual ~DS_StaticLightTableControl();
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;

    // The drawing view's layer list, redrawn after every change; not owned.
    void SetLayerList(CCanvasObjList* list) { m_layerList = list; }
    CCanvasObjList* GetLayerList() const { return m_layerList; }
    void Invalidate();

    // Pins the drawing under the key, under the edited drawing. None for a
    // missing drawing or a key already pinned.
    DS_StaticLightTableElement* Add(AS_DopeSheetDrawingObj* drawing, const DS_StaticLightTableKey& key,
                                    const UT_String& name, CM_PaletteList* palettes, bool visible);
    bool Remove(const DS_StaticLightTableKey& key);
    void RemoveAll();
    void SetOverlayAll(bool overlay);
    void SetVisibleAll(bool visible);
    void ToggleVisible(const DS_StaticLightTableKey& key);
    void ShowOnly(const DS_StaticLightTableKey& key);
    // A new thumbnail for the pinned element with the element's key.
    void RebuildThumbnail(DS_StaticLightTableElement* element, CM_PaletteList* palettes);
    // Renders again the thumbnails of drawings changed since their last
    // rendering, and blanks those of pins whose drawing is gone; true when
    // any thumbnail changed.
    bool UpdateChangedThumbnails(CM_PaletteList* palettes);
    bool RebuildAllThumbnails(CM_PaletteList* palettes);

    // The two layers of the drawing view: the visible pins under and over
    // the edited drawing.
    void DrawUnderlay(CGraphicOps& ops);
    void DrawOverlay(CGraphicOps& ops);

    const Map& GetElements() const { return m_elements; }
    DS_StaticLightTableElement* Find(const DS_StaticLightTableKey& key) const;
    int32_t GetSelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int32_t index) { m_selectedIndex = index; }

    // The drawing a key names in the open project; none when its scene or
    // level was removed, when it is no drawing level, or when the drawing
    // is gone.
    static AS_DopeSheetDrawingObj* FindDrawing(const DS_StaticLightTableKey& key);

private:
    DS_StaticLightTableControl() = default;

    void DrawElements(CGraphicOps& ops, bool overlay);
    void DeleteAll();
    // The element's drawing is gone: a blank thumbnail once; true when it
    // was not blank yet.
    static bool Blank(DS_StaticLightTableElement& element);

    Map m_elements;
    int32_t m_selectedIndex = -1;
    CCanvasObjList* m_layerList = nullptr;
};
