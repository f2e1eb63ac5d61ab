/*
 * Keeps one shared light table of pinned drawings, counted through Acquire and Release, with its
 * elements in a map ordered by key. Pins hold no drawing pointer: FindDrawing resolves each key
 * through the current project every time thumbnails are rendered or layers drawn, and it resolves
 * to nothing once the scene or level leaves the live project. Thumbnail updates either render
 * again into the element's holder or blank it once, steered by the element's revision and lost
 * flag. Each change to what is shown ends with Invalidate, which redraws the attached layer list.
 */
#include "Controls/DS_StaticLightTableControl.h"

#include "Controls/CV_LoadedDrawing.h"
#include "Controls/DS_MakeDrawingThumbnail.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Drawing/GR_DrawingObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Images/BM_NSImage.h"
#include "Images/NSObjectHolder.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "String/UT_String.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <vector>

namespace {

// The single instance and the number of Acquire calls not yet matched by Release; the instance
// exists exactly while the count is above zero.
DS_StaticLightTableControl* g_staticLightTable = nullptr;
int32_t g_staticLightTableReferences = 0;

// White, at the panel's size.
void DS_StaticLightTableControl_render(NSObjectHolder& holder, AS_DopeSheetDrawingObj* drawing,
                                       CM_PaletteList* palettes)
{
    DS_MakeDrawingThumbnail(holder, drawing, -1, DS_StaticLightTableControl::kThumbnailWidth,
                            DS_StaticLightTableControl::kThumbnailHeight, palettes);
}

// A removed scene stays in the project, out of its order, until the next
// save; a removed level likewise stays in its scene.
const AS_DrawingLevelObj* DS_StaticLightTableControl_liveLevel(const CDopeSheetObj& scene, int32_t levelId)
{
    // Returns on the first level with the id, so a removed entry hides the drawing even if another
    // entry has the same id; dynamic_cast turns a level that is no drawing level into null.
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const AS_DopeSheetLevelObj* level = scene.GetLevelAtEntry(i);
        if (level && level->GetLevelId() == levelId)
            return scene.IsLevelRemoved(i) ? nullptr : dynamic_cast<const AS_DrawingLevelObj*>(level);
    }
    return nullptr;
}

} // namespace

DS_StaticLightTableControl* DS_StaticLightTableControl::Acquire()
{
    if (!g_staticLightTable)
        g_staticLightTable = new DS_StaticLightTableControl();
    ++g_staticLightTableReferences;
    return g_staticLightTable;
}

DS_StaticLightTableControl* DS_StaticLightTableControl::GetInstance() { return g_staticLightTable; }

void DS_StaticLightTableControl::Release()
{
    // An unmatched Release is ignored, so the count never goes negative and the instance is never
    // deleted twice.
    if (g_staticLightTableReferences <= 0)
        return;
    if (--g_staticLightTableReferences == 0) {
        delete g_staticLightTable;
        g_staticLightTable = nullptr;
    }
}

int32_t DS_StaticLightTableControl::GetReferenceCount() { return g_staticLightTableReferences; }

DS_StaticLightTableControl::~DS_StaticLightTableControl() { DeleteAll(); }

void DS_StaticLightTableControl::DeleteAll()
{
    for (auto& [key, element] : m_elements)
        delete element;
    m_elements.clear();
}

AS_DopeSheetDrawingObj* DS_StaticLightTableControl::FindDrawing(const DS_StaticLightTableKey& key)
{
    const CAnimationSetObj* set = CAnimationSetObj_GetCurrent();
    const CDopeSheetObj* scene = set ? set->GetSceneById(key.sceneId) : nullptr;
    // An order index at or past the scene count is treated as a scene outside the project's order,
    // which is how the helper above describes a removed scene.
    if (!scene || set->GetSceneOrderIndex(key.sceneId) >= set->GetSceneCount())
        return nullptr;
    const AS_DrawingLevelObj* level = DS_StaticLightTableControl_liveLevel(*scene, key.levelId);
    return level ? level->GetDrawingByKey(key.drawingKey) : nullptr;
}

DS_StaticLightTableElement* DS_StaticLightTableControl::Find(const DS_StaticLightTableKey& key) const
{
    const auto found = m_elements.find(key);
    return found == m_elements.end() ? nullptr : found->second;
}

void DS_StaticLightTableControl::Invalidate()
{
    if (m_layerList)
        m_layerList->Invalidate();
}

DS_StaticLightTableElement* DS_StaticLightTableControl::Add(AS_DopeSheetDrawingObj* drawing,
                                                            const DS_StaticLightTableKey& key, const UT_String& name,
                                                            CM_PaletteList* palettes, bool visible)
{
    if (!drawing)
        return nullptr;
    DS_StaticLightTableElement* element = nullptr;
    // A key that is already pinned stays untouched and yields null, yet the layer list is still
    // invalidated.
    if (m_elements.find(key) == m_elements.end()) {
        auto* holder = new NSObjectHolder();
        DS_StaticLightTableControl_render(*holder, drawing, palettes);
        const GR_DrawingObj* content = CV_LoadedDrawing(drawing);
        // The revision is 0 when nothing is loaded, so the first update renders again once content
        // appears with a nonzero counter.
        const int32_t revision = content ? int32_t(content->GetChangeCounter()) : 0;
        // New pins start as underlays (overlay false) and not lost; the element takes ownership of
        // the holder.
        element = new DS_StaticLightTableElement(key, holder, name.c_str(), visible, revision, false);
        m_elements.emplace(key, element);
    }
    Invalidate();
    return element;
}

bool DS_StaticLightTableControl::Remove(const DS_StaticLightTableKey& key)
{
    const auto found = m_elements.find(key);
    if (found == m_elements.end())
        return false;
    delete found->second;
    m_elements.erase(found);
    Invalidate();
    return true;
}

void DS_StaticLightTableControl::RemoveAll()
{
    DeleteAll();
    Invalidate();
}

void DS_StaticLightTableControl::SetOverlayAll(bool overlay)
{
    for (auto& [key, element] : m_elements)
        element->SetOverlay(overlay);
    Invalidate();
}

void DS_StaticLightTableControl::SetVisibleAll(bool visible)
{
    for (auto& [key, element] : m_elements)
        element->SetVisible(visible);
    Invalidate();
}

void DS_StaticLightTableControl::ToggleVisible(const DS_StaticLightTableKey& key)
{
    if (DS_StaticLightTableElement* element = Find(key))
        element->SetVisible(!element->IsVisible());
    Invalidate();
}

void DS_StaticLightTableControl::ShowOnly(const DS_StaticLightTableKey& key)
{
    for (auto& [k, element] : m_elements)
        element->SetVisible(k == key);
    Invalidate();
}

void DS_StaticLightTableControl::RebuildThumbnail(DS_StaticLightTableElement* element, CM_PaletteList* palettes)
{
    // The key lookup skips an element whose key this table no longer holds; SetThumbnail deletes
    // the old holder, and the lost flag follows whether the drawing resolved.
    if (!element || !Find(element->GetKey()))
        return;
    auto* holder = new NSObjectHolder();
    AS_DopeSheetDrawingObj* drawing = FindDrawing(element->GetKey());
    DS_StaticLightTableControl_render(*holder, drawing, palettes);
    element->SetThumbnail(holder);
    element->SetLost(drawing == nullptr);
    Invalidate();
}

bool DS_StaticLightTableControl::Blank(DS_StaticLightTableElement& element)
{
    // Already blank: returning false stops repeated updates from reporting a change for the same
    // missing drawing.
    if (element.IsLost())
        return false;
    // White, into the image the holder has, which the panel keeps showing.
    const std::vector<uint8_t> white(size_t(kThumbnailWidth) * kThumbnailHeight * 4, 255);
    // The buffer above is 64 × 66 × 4 = 16896 bytes, all 255, with rows of 64 × 4 = 256 bytes.
    NSObjectHolder& holder = *element.GetThumbnail();
    holder.SetImage(Thumbnail_ImageFromRgba32(holder.GetImage(), white.data(), white.size(), kThumbnailWidth,
                                              kThumbnailHeight, size_t(kThumbnailWidth) * 4));
    element.SetLost(true);
    return true;
}

bool DS_StaticLightTableControl::UpdateChangedThumbnails(CM_PaletteList* palettes)
{
    bool changed = false;
    for (auto& [key, element] : m_elements) {
        AS_DopeSheetDrawingObj* drawing = FindDrawing(key);
        const GR_DrawingObj* content = CV_LoadedDrawing(drawing);
        if (!drawing) {
            // Blank comes first in the expression so it still runs when changed is already true.
            changed = Blank(*element) || changed;
            continue;
        }
        // A drawing that is present but not loaded keeps its old thumbnail, revision and lost
        // flag.
        if (!content)
            continue;
        const int32_t revision = int32_t(content->GetChangeCounter());
        // Skips only an element that is unchanged and not lost: with revision 5 and the counter
        // still at 5, a lost pin whose drawing an undo brought back is rendered again.
        if (revision == element->GetRevision() && !element->IsLost())
            continue;
        DS_StaticLightTableControl_render(*element->GetThumbnail(), drawing, palettes);
        element->SetRevision(revision);
        element->SetLost(false);
        changed = true;
    }
    return changed;
}

bool DS_StaticLightTableControl::RebuildAllThumbnails(CM_PaletteList* palettes)
{
    bool any = false;
    for (auto& [key, element] : m_elements) {
        AS_DopeSheetDrawingObj* drawing = FindDrawing(key);
        const GR_DrawingObj* content = CV_LoadedDrawing(drawing);
        if (!drawing) {
            any = Blank(*element) || any;
            continue;
        }
        if (!content)
            continue;
        // The same cases as UpdateChangedThumbnails but without the revision test, so every loaded
        // drawing is rendered again.
        DS_StaticLightTableControl_render(*element->GetThumbnail(), drawing, palettes);
        element->SetRevision(int32_t(content->GetChangeCounter()));
        element->SetLost(false);
        any = true;
    }
    return any;
}

void DS_StaticLightTableControl::DrawElements(CGraphicOps& ops, bool overlay)
{
    GR_GraphicOpsWashColorTransform wash(kWashAmount);
    // The previous transform goes back after the loop because wash is a local; without that, ops
    // would keep pointing at it after it is destroyed.
    GR_GraphicOpsColorTransform* previous = ops.SetColorTransform(&wash);
    // Map order is key order (scene, then level, then drawing), so it decides which pin is painted
    // over which; a missing or unloaded drawing paints nothing.
    for (auto& [key, element] : m_elements) {
        if (!element->IsVisible() || element->IsOverlay() != overlay)
            continue;
        if (GR_DrawingObj* content = CV_LoadedDrawing(FindDrawing(key)))
            content->Draw(ops);
    }
    ops.SetColorTransform(previous);
}

void DS_StaticLightTableControl::DrawUnderlay(CGraphicOps& ops) { DrawElements(ops, false); }

void DS_StaticLightTableControl::DrawOverlay(CGraphicOps& ops) { DrawElements(ops, true); }
