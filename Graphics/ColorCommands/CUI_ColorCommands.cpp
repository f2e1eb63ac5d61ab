/*
 * Implements the colour commands as pairs that undo each other. Each Execute first builds the
 * opposite command from the current state, then applies its own stored state and tells the view.
 * Add and remove trade places; add restores a streamed snapshot at the index captured when it was
 * built. Edit and rename each return a command of their own kind that holds the state they
 * overwrite. Drag returns itself with the indices swapped. A missing palette or colour, or a
 * snapshot of the wrong type, makes Execute return null before anything is changed.
 */
#include "ColorCommands/CUI_ColorCommands.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorViewImp.h"

namespace {

// This is the colour's position as the palette's FindColor reports it, or 0 when there is no
// palette.
int32_t PositionIn(const CM_Palette* palette, int64_t colorId)
{
    return palette ? static_cast<int32_t>(palette->FindColor(colorId)) : 0;
}

}

CUI_AddColorCommand::CUI_AddColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                         int32_t sceneId, const CM_Color& color)
    : CUI_ColorCommand(paletteList, paletteId, view, sceneId, color.GetId()),
      m_index(PositionIn(FindPalette(), color.GetId()))
{
    // Streams the colour's present state into the command's stored body; Execute later builds a
    // new colour from it.
    StoreObject(color);
}

std::unique_ptr<UT_Command> CUI_AddColorCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette)
        return nullptr;
    auto inverse = std::make_unique<CUI_RemoveColorCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), m_colorId);
    std::unique_ptr<CPersistentObjBase> object = RestoreNewObject();
    auto* color = dynamic_cast<CM_Color*>(object.get());
    if (!color)
        return nullptr;
    // Ownership passes to the palette only after the type check; an object of another type is
    // deleted by the unique_ptr on return.
    object.release();
    // A negative index is clamped to 0, so the colour goes to the front.
    palette->InsertColor(color, static_cast<size_t>(m_index < 0 ? 0 : m_index));
    if (m_view)
        m_view->OnColorAdded(m_paletteId, m_colorId);
    return inverse;
}

CUI_RemoveColorCommand::CUI_RemoveColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                               int32_t sceneId, int64_t colorId)
    : CUI_ColorCommand(paletteList, paletteId, view, sceneId, colorId)
{
}

std::unique_ptr<UT_Command> CUI_RemoveColorCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette)
        return nullptr;
    // The id is looked up as a position and then as a colour; a null result means nothing is
    // removed and no inverse is made.
    CM_Color* color = palette->GetColorAt(palette->FindColor(m_colorId));
    if (!color)
        return nullptr;
    // The add command streams the colour's state here, before the removal below can delete the
    // colour.
    auto inverse = std::make_unique<CUI_AddColorCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), *color);
    // With a view, the view performs the removal so it can show the colour that takes its place;
    // without one, the palette removes it directly.
    if (m_view)
        m_view->RemoveColor(m_paletteId, m_colorId);
    else
        palette->RemoveColor(m_colorId);
    return inverse;
}

CUI_EditColorCommand::CUI_EditColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                           int32_t sceneId, const CM_Color& color)
    : CUI_ColorCommand(paletteList, paletteId, view, sceneId, color.GetId())
{
    StoreObject(color);
}

std::unique_ptr<UT_Command> CUI_EditColorCommand::Execute()
{
    // Only a registered colour qualifies, so an id that has left the list fails instead of editing
    // a fallback colour.
    CM_Color* color = FindRegisteredColor();
    if (!color)
        return nullptr;
    // The inverse streams the current values and name before they are overwritten, so executing it
    // edits them back.
    auto inverse = std::make_unique<CUI_EditColorCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), *color);
    std::unique_ptr<CPersistentObjBase> object = RestoreNewObject();
    const auto* saved = dynamic_cast<const CM_Color*>(object.get());
    if (!saved)
        return nullptr;
    // Values and name are copied into the existing object, which keeps its id and its place in the
    // palette.
    color->CopyColorFrom(*saved);
    color->SetName(saved->GetName());
    if (m_view)
        m_view->OnColorEdited(m_paletteId, m_colorId);
    return inverse;
}

CUI_RenameColorCommand::CUI_RenameColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                               int32_t sceneId, int64_t colorId)
    : CUI_ColorCommand(paletteList, paletteId, view, sceneId, colorId)
{
    // The name is captured at construction, so a command made before a rename carries the old
    // name. An unknown id leaves m_name default-constructed.
    if (const CM_Color* color = FindRegisteredColor())
        m_name = color->GetName();
}

std::unique_ptr<UT_Command> CUI_RenameColorCommand::Execute()
{
    CM_Color* color = FindRegisteredColor();
    if (!color)
        return nullptr;
    // Built before SetName, the inverse captures the name that is about to be replaced.
    auto inverse = std::make_unique<CUI_RenameColorCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), m_colorId);
    color->SetName(m_name);
    if (m_view)
        m_view->OnColorRenamed(m_paletteId, m_colorId);
    return inverse;
}

CUI_DragColorCommand::CUI_DragColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                           int32_t sceneId, int32_t toIndex, int32_t fromIndex)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId), m_toIndex(toIndex), m_fromIndex(fromIndex)
{
}

std::unique_ptr<UT_Command> CUI_DragColorCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    // Negative indices are refused here, before the size_t casts below.
    if (!palette || m_fromIndex < 0 || m_toIndex < 0)
        return nullptr;
    // The arguments are passed in swapped order, so the inverse moves the colour back. For
    // example, a drag from 2 to 5 yields an inverse from 5 to 2.
    auto inverse =
        std::make_unique<CUI_DragColorCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), m_fromIndex, m_toIndex);
    palette->MoveColor(static_cast<size_t>(m_fromIndex), static_cast<size_t>(m_toIndex));
    if (m_view)
        m_view->OnColorMoved(m_toIndex, m_paletteId);
    return inverse;
}
