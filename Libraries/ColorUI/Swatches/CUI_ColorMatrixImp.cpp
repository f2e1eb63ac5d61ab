/*
 * Ties the swatch matrix to one palette of a palette list: setting the palette looks it up by id
 * and appends its colours to the view in palette order, and a move reorders the palette and
 * records the way back in the project history. Each entry taking an engine object does nothing for
 * a null one.
 */
#include "Swatches/CUI_ColorMatrixImp.h"

#include "Swatches/CUI_ColorMatrixBridge.h"

#include "Controls/DS_SLTViewBridges.h"
#include "Swatches/CUI_ColorSwatch.h"

#include "Color/CM_BaseColorObj.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorCommands.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <memory>

namespace {

// The scene the move is brought back to on undo and redo.
int32_t CUI_ColorMatrixCurrentSceneId()
{
    // Read from the project CAnimationSetObj_GetCurrent answers rather than from the palette list;
    // 0 without a project or a current scene.
    CAnimationSetObj* set = CAnimationSetObj_GetCurrent();
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    return scene ? scene->GetSceneId() : 0;
}

} // namespace

void CUI_ColorMatrixImp::SetPalette(CM_PaletteList* paletteList, int64_t paletteId)
{
    m_paletteList = paletteList;
    // An unknown id leaves no palette, so later moves answer false, while the list itself is still
    // kept.
    m_palette = paletteList ? paletteList->FindPalette(paletteId) : nullptr;
    if (!m_palette || !m_owner)
        return;
    // The swatch view takes them through the plain append its window side
    // installed.
    for (CM_BaseColorObj* color : m_palette->GetColors())
        ColorMatrix_add(m_owner, color);
}

bool CUI_ColorMatrixImp::Move(int from, int to, CUI_ColorViewImp* paletteEditor)
{
    // Equal or negative positions change nothing; with five colours, 4 to 0 is accepted and 4 to 5
    // is rejected below.
    if (!m_palette || from == to || from < 0 || to < 0)
        return false;
    const auto count = int(m_palette->GetColorCount());
    if (from >= count || to >= count)
        return false;
    m_palette->MoveColor(size_t(from), size_t(to));
    // Without a history the move still stands and answers true, but nothing can undo it.
    if (!m_history)
        return true;
    // The recorded command is the way back: it moves the colour from `to`
    // to `from`.
    m_history->AddUndo(std::make_unique<CUI_DragColorCommand>(m_paletteList, m_palette->GetId(), paletteEditor,
                                                              CUI_ColorMatrixCurrentSceneId(), from, to),
                       "Move Color");
    return true;
}

CUI_ColorMatrixImp* CUI_ColorMatrixImp_create(CUI_ColorMatrixBridge* owner) { return new CUI_ColorMatrixImp(owner); }

void CUI_ColorMatrixImp_delete(CUI_ColorMatrixImp* imp) { delete imp; }

bool CUI_ColorMatrixImp_move(CUI_ColorMatrixImp* imp, int from, int to, CUI_ColorViewImp* paletteEditor)
{
    return imp && imp->Move(from, to, paletteEditor);
}

void CUI_ColorMatrixImp_setPalette(CUI_ColorMatrixImp* imp, CM_PaletteList* paletteList, int64_t paletteId)
{
    if (imp)
        imp->SetPalette(paletteList, paletteId);
}

void CUI_ColorMatrixImp_setUndoRedoManager(CUI_ColorMatrixImp* imp, UT_UndoRedoManager* history)
{
    if (imp)
        imp->SetUndoRedoManager(history);
}

const char* CUI_ColorMatrixImp_colorName(const CM_BaseColorObj* color)
{
    return color ? color->GetName().c_str() : nullptr;
}

void CUI_ColorMatrixImp_drawSwatch(CUI_ColorMatrixImp* imp, int x, int y, int width, int height,
                                   NSGraphicsContext* context, const CM_BaseColorObj* color)
{
    // The engine object only gates the call; the rectangle runs from (x, y) to (x + width, y +
    // height).
    if (imp)
        CUI_DrawColorSwatch(x, y, x + width, y + height, context, color, false);
}
