/*
 * Runs the palette page. The engine object tracks the current palette and colour by id, changes
 * the document's palette list in answer to the view, and keeps the view, the colour panel, the
 * painting pen and the colour editors in step. Most user changes record an inverse command in the
 * document's undo history. The methods under the command-callback heading take the palette and
 * colour ids they are given and refresh everything from those. AttachPaletteList or ChangeDocument
 * joins the observables; SetDocument only swaps the list and history. m_shownPaletteId names the
 * palette the swatch matrix holds, and setting it to 0 makes the next menu refresh reload the
 * matrix.
 */
#include "Palette/CUI_PaletteEditorImp.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Color/CM_Palette.h"
#include "ColorCommands/CUI_ColorCommands.h"
#include "ColorCommands/CUI_PaletteCommands.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Palette/CUI_ColorViewBridge.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "WinEmulation/WinProfile.h"

#include <cstring>

namespace {

// This is the pen the program paints with, shared through the pen observable; this file reads and
// writes its colour id.
CPenStyle& PaintingPen()
{
    return GR_PenStyleObservable::Instance().currentPen;
}

UT_String LocalizedNumbered(const char* key, const char* table, int number)
{
    // The localized text is a format string that takes the number, as in a numbered name for a new
    // palette, style or colour.
    const UT_String format = UT_String::Localized(key, table);
    return UT_String::Formatted(&format, number);
}

}

// Most methods call the view without checking it, so it must not be null.
CUI_PaletteEditorImp::CUI_PaletteEditorImp(CUI_ColorViewBridge* view) : m_view(view) {}

CUI_PaletteEditorImp::~CUI_PaletteEditorImp()
{
    // Leaves both observables so that neither calls back into a destroyed object.
    LeaveObservers();
}

void CUI_PaletteEditorImp::LeaveObservers()
{
    // Each observer is removed only if this object added it, and the flags are cleared, so a
    // second call does nothing.
    if (m_observingPens)
        GR_PenStyleObservable::Instance().RemoveObserver(this);
    m_observingPens = false;
    if (m_observedList)
        m_observedList->RemoveObserver(this);
    m_observedList = nullptr;
}

int32_t CUI_PaletteEditorImp::SceneId() const
{
    // Answers 0 when there is no current animation set or scene; every command built in this file
    // receives this id.
    const CAnimationSetObj* set = CAnimationSetObj_GetCurrent();
    const CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    return scene ? scene->GetSceneId() : 0;
}

void CUI_PaletteEditorImp::Record(std::unique_ptr<UT_Command> inverse, const char* title)
{
    // With no history, or with a null command, nothing is recorded and the command is destroyed on
    // return.
    if (m_history && inverse)
        m_history->AddUndo(std::move(inverse), title);
}

// Document life

void CUI_PaletteEditorImp::AttachPaletteList(CM_PaletteList* list, UT_UndoRedoManager* history)
{
    // Observers of any previous list are dropped first, so attaching again never leaves two
    // registrations.
    LeaveObservers();
    m_shownPaletteId = 0;
    if (!list) {
        m_paletteList = nullptr;
        m_history = nullptr;
        return;
    }
    GR_PenStyleObservable::Instance().AddObserver(this);
    m_observingPens = true;
    list->AddObserver(this);
    m_observedList = list;
    m_paletteList = list;
    m_history = history;
    // An empty list leaves the palette and colour ids as they were.
    if (list->GetPaletteCount() > 0) {
        m_paletteId = static_cast<uint64_t>(list->GetPalette(0)->GetId());
        SelectFirstColor();
    }
    // Puts the current colour id on the painting pen without applying it to a selection.
    BroadcastPenColor(false);
}

UT_UndoRedoManager* CUI_PaletteEditorImp::ChangeDocument(CAnimationSetObj* set)
{
    // A null set detaches; the history answered is the new one, or null.
    AttachPaletteList(set ? set->GetPaletteList() : nullptr, set ? set->GetCommandHistory() : nullptr);
    return m_history;
}

UT_UndoRedoManager* CUI_PaletteEditorImp::SetDocument(CAnimationSetObj* set)
{
    // Unlike ChangeDocument, this neither leaves nor joins any observable, and it keeps the
    // palette and colour ids that the refreshes then show.
    m_paletteList = set ? set->GetPaletteList() : nullptr;
    m_history = set ? set->GetCommandHistory() : nullptr;
    m_shownPaletteId = 0;
    if (!m_paletteList) {
        m_view->UnloadColor();
        m_view->ClearPaletteMenu();
        m_view->ClearFlavourMenu();
        return nullptr;
    }
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    ShowCurrentColor(false);
    BroadcastPenColor(false);
    NotifyPicker(true);
    return m_history;
}

// Shared steps

CM_Palette* CUI_PaletteEditorImp::GetCurrentPalette() const
{
    // Palettes are looked up by id each time, so a removed palette yields null.
    return m_paletteList ? m_paletteList->FindPalette(static_cast<int64_t>(m_paletteId)) : nullptr;
}

void CUI_PaletteEditorImp::RefreshPaletteMenu()
{
    m_view->ClearPaletteMenu();
    CM_Palette* current = GetCurrentPalette();
    if (current) {
        // Names are listed only when the current palette exists; with none, the matrix is unloaded
        // and the pop-up is cleared.
        for (size_t i = 0; i < m_paletteList->GetPaletteCount(); ++i)
            m_view->AddPaletteName(m_paletteList->GetPalette(i)->GetName().c_str());
        // The matrix reloads only for a palette other than the one it shows, which is why callers
        // set m_shownPaletteId to 0 to force a reload.
        if (m_paletteId != m_shownPaletteId)
            m_view->SetColorListPalette(static_cast<int64_t>(m_paletteId));
    } else {
        m_view->UnloadColor();
    }
    m_shownPaletteId = m_paletteId;
    // The pop-up selects the palette's index in the list, or is cleared with -1.
    m_view->SelectPaletteItem(current ? static_cast<int>(m_paletteList->FindPaletteIndex(current->GetId())) : -1);
}

void CUI_PaletteEditorImp::RefreshFlavourMenu()
{
    m_view->ClearFlavourMenu();
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || m_paletteList->GetPaletteCount() == 0)
        return;
    for (const CM_PaletteFlavour& flavour : palette->GetFlavours())
        m_view->AddFlavourName(flavour.name.c_str());
    // Items were added in flavour order, so the flavour index is also the item index.
    m_view->SelectFlavourItem(static_cast<int>(palette->GetCurrentFlavour()));
}

void CUI_PaletteEditorImp::ShowCurrentColor(bool activate)
{
    if (activate)
        m_view->SetActivatePage();
    CM_Palette* palette = nullptr;
    int index = -1;
    // Finding the colour also makes its palette current, so the matrix follows the current colour.
    if (m_paletteList && m_paletteList->FindColorLocation(static_cast<int64_t>(m_colorId), palette, index) &&
        palette) {
        m_paletteId = static_cast<uint64_t>(palette->GetId());
        m_view->SetSelection(index);
    } else {
        // The selection must not stay on a colour that is not the current
        // one: editing goes to the current colour.
        m_view->SetSelection(-1);
    }
}

void CUI_PaletteEditorImp::NotifyPicker(bool changeOld)
{
    const CM_Palette* palette = GetCurrentPalette();
    // The colour sent is the one selected in the matrix, not the one named by m_colorId, so
    // ShowCurrentColor must run first for the two to agree.
    const int selection = m_view->GetSelection();
    if (!palette || selection < 0 || static_cast<size_t>(selection) >= palette->GetColorCount())
        return;
    m_view->NotifyPicker(palette->GetColors()[static_cast<size_t>(selection)], changeOld);
}

void CUI_PaletteEditorImp::BroadcastPenColor(bool apply)
{
    // The pen's colour id is set before the notification so that observers read the new id; kind 2
    // is one of the kinds OnPenStyleChanged acts on.
    PaintingPen().colorId = m_colorId;
    OB_PenStyleUpdateData data;
    data.kind = 2;
    data.applyToSelection = apply ? 1 : 0;
    data.extra = 1;
    GR_PenStyleObservable::Instance().Notify(data, this);
}

void CUI_PaletteEditorImp::NotifyColorEditors()
{
    OB_ObservableUpdateData data;
    // The colour editors get the pen's colour id, not m_colorId.
    data.colorId = static_cast<int64_t>(PaintingPen().colorId);
    CM_ColorEditorObservable::Instance().Notify(data);
}

void CUI_PaletteEditorImp::SelectFirstColor()
{
    const CM_Palette* palette = GetCurrentPalette();
    // With no palette, or an empty one, m_colorId stays unchanged.
    if (palette && palette->GetColorCount() > 0)
        m_colorId = static_cast<uint64_t>(palette->GetColors()[0]->GetId());
}

void CUI_PaletteEditorImp::AppendColor(CM_Color* color)
{
    // A current palette is required here, because it is not checked before use.
    m_colorId = static_cast<uint64_t>(color->GetId());
    GetCurrentPalette()->AddColor(color);
    m_view->AddColor(color);
    ShowCurrentColor(true);
}

void CUI_PaletteEditorImp::SelectColorAfterRemoval(CM_Palette* palette, size_t index)
{
    const size_t count = palette->GetColorCount();
    if (count == 0)
        return;
    // The colour now at the removed index becomes current, or the last colour when the removed one
    // was last: after removing index 4 of 5, four colours remain, so index 3 is chosen.
    m_colorId = static_cast<uint64_t>(palette->GetColors()[index < count ? index : count - 1]->GetId());
}

// Choosing

void CUI_PaletteEditorImp::SelectPaletteAt(int index)
{
    if (!m_paletteList || index < 0 || static_cast<size_t>(index) >= m_paletteList->GetPaletteCount())
        return;
    // Marks that the next colour edit starts a new undo step.
    m_editPending = true;
    m_paletteId = static_cast<uint64_t>(m_paletteList->GetPalette(static_cast<size_t>(index))->GetId());
    OnPaletteChange(kPaletteChosen);
}

void CUI_PaletteEditorImp::ChangeFlavour(int index)
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || index < 0 || static_cast<size_t>(index) >= palette->GetFlavours().size())
        return;
    Record(std::make_unique<CUI_TypeChangePaletteCommand>(m_paletteList, palette->GetId(), this, SceneId()),
           "Style Change");
    palette->SetCurrentFlavour(static_cast<uint32_t>(index));
    NotifyPicker(true);
    NotifyColorEditors();
}

void CUI_PaletteEditorImp::SelectColorAt(int index)
{
    const CM_Palette* palette = GetCurrentPalette();
    if (!palette || index < 0 || static_cast<size_t>(index) >= palette->GetColorCount())
        return;
    // Choosing a colour shows it, sends it to the panel, applies it to the pen with the selection
    // flag set, and makes the next edit record an undo step.
    m_colorId = static_cast<uint64_t>(palette->GetColors()[static_cast<size_t>(index)]->GetId());
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(true);
    m_editPending = true;
}

// Palette operations

void CUI_PaletteEditorImp::OnPaletteChange(int kind)
{
    if (!m_paletteList)
        return;
    switch (kind) {
    case kAddPalette: AddPalette(); break;
    case kDeleteFlavour: DeleteFlavour(); break;
    case kDuplicateFlavour: DuplicateFlavour(); break;
    case kDuplicatePalette: DuplicatePalette(); break;
    case kPaletteChosen:
        // Choosing the palette already shown leads only to the shared refresh below.
        if (m_paletteId != m_shownPaletteId) {
            RefreshPaletteMenu();
            SelectFirstColor();
        }
        break;
    case kDeletePalette: DeletePalette(); break;
    default: break;
    }
    // Every kind, unknown ones included, ends with the same refresh of the flavour pop-up, the
    // selection and the panel.
    RefreshFlavourMenu();
    ShowCurrentColor(true);
    NotifyPicker(true);
    // Flavour changes only notify the colour editors; every other kind rebroadcasts the pen
    // colour.
    if (kind == kDeleteFlavour || kind == kDuplicateFlavour)
        NotifyColorEditors();
    else
        BroadcastPenColor(false);
}

void CUI_PaletteEditorImp::AddPalette()
{
    const UT_String name =
        m_paletteList->MakeUniquePaletteName(LocalizedNumbered("IDS_NEW_COLOR_NAME", nullptr, m_paletteCounter));
    const UT_String defaultName = UT_String::Localized("IDS_DEFAULT_NAME");
    CM_Palette* palette = m_paletteList->AddPalette(name, defaultName);
    m_paletteId = static_cast<uint64_t>(palette->GetId());
    auto* color = new CM_Color(defaultName.c_str(), CM_Color::kSolid, -1, 0);
    // A new palette starts with one opaque colour, so it is never empty.
    color->AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
    // This runs after m_paletteId is set, because AppendColor adds to the current palette.
    AppendColor(color);
    RefreshPaletteMenu();
    ++m_paletteCounter;
    // Recorded after the palette exists, since the inverse command needs its id.
    Record(std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, palette->GetId(), this, SceneId(), 0),
           "Add Palette");
}

void CUI_PaletteEditorImp::DeleteFlavour()
{
    CM_Palette* palette = GetCurrentPalette();
    // A palette always keeps at least one flavour.
    if (!palette || palette->GetFlavours().size() <= 1)
        return;
    // The flavour deleted is the one selected in the pop-up, which is read from the view.
    const int index = m_view->GetFlavourSelection();
    if (index < 0 || static_cast<size_t>(index) >= palette->GetFlavours().size())
        return;
    // The inverse is built before the removal but recorded only if the removal succeeds; otherwise
    // it is dropped on return.
    auto inverse = std::make_unique<CUI_ClonePaletteCommand>(m_paletteList, palette->GetId(), this, SceneId());
    if (palette->RemoveFlavour(static_cast<uint32_t>(index)))
        Record(std::move(inverse), "Delete Style");
    m_view->RedrawAllSwatches();
}

void CUI_PaletteEditorImp::DuplicateFlavour()
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette)
        return;
    palette->AddFlavour(LocalizedNumbered("IDS_NEW_STYLE_NAME", nullptr, m_flavourCounter));
    ++m_flavourCounter;
    Record(std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, palette->GetId(), this, SceneId(), 1),
           "Duplicate Style");
}

void CUI_PaletteEditorImp::DuplicatePalette()
{
    const CM_Palette* source = GetCurrentPalette();
    if (!source)
        return;
    // The copy becomes current with its first colour selected, and it advances the same counter as
    // a new palette.
    CM_Palette* copy = m_paletteList->AddPaletteCopy(*source);
    m_paletteId = static_cast<uint64_t>(copy->GetId());
    SelectFirstColor();
    RefreshPaletteMenu();
    ++m_paletteCounter;
    Record(std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, copy->GetId(), this, SceneId(), 0),
           "Duplicate Palette");
}

void CUI_PaletteEditorImp::DeletePalette()
{
    CM_Palette* palette = GetCurrentPalette();
    // The last palette is never deleted: the page would have nothing to show.
    if (!palette || m_paletteList->GetPaletteCount() <= 1 || !m_view->ConfirmDeletePalette())
        return;
    // Recorded while the palette still exists, before it is removed.
    Record(std::make_unique<CUI_AddPaletteCommand>(m_paletteList, palette->GetId(), this, SceneId()),
           "Delete Palette");
    m_view->ResetContent();
    // The position is read before the removal, so the palette now in that place, or else the last
    // one, becomes current: deleting the third of three selects the new second.
    const size_t position = m_paletteList->FindPaletteIndex(palette->GetId());
    m_paletteList->RemovePalette(palette->GetId());
    m_paletteId = 0;
    const size_t count = m_paletteList->GetPaletteCount();
    if (count > 0)
        m_paletteId = static_cast<uint64_t>(m_paletteList->GetPalette(position < count ? position : count - 1)->GetId());
    SelectFirstColor();
    RefreshPaletteMenu();
    NotifyColorEditors();
}

// Colour operations

void CUI_PaletteEditorImp::AddColor()
{
    CM_Palette* palette = GetCurrentPalette();
    // The source is found by id across the whole list, so it may belong to a palette other than
    // the current one.
    const CM_Color* source = m_paletteList ? m_paletteList->FindColorObject(m_colorId) : nullptr;
    if (!palette || !source)
        return;
    // m_colorCounter advances with each colour added.
    const UT_String name = LocalizedNumbered("CUI_NewColor", "ColorUI", m_colorCounter++);
    auto* color = new CM_Color(name.c_str(), source->GetGradientType(), -1, 0);
    color->CopyAllVersionsFrom(*source);
    AppendColor(color);
    // Recorded after AppendColor, since the inverse names the new colour's id.
    Record(std::make_unique<CUI_RemoveColorCommand>(m_paletteList, palette->GetId(), this, SceneId(), color->GetId()),
           "Add Color");
    NotifyPicker(true);
    BroadcastPenColor(true);
}

void CUI_PaletteEditorImp::RemoveColorAt(int index)
{
    CM_Palette* palette = GetCurrentPalette();
    // The last colour stays: a palette is never empty.
    if (!palette || index < 0 || static_cast<size_t>(index) >= palette->GetColorCount() ||
        palette->GetColorCount() <= 1)
        return;
    const CM_Color* color = palette->GetColorAt(static_cast<size_t>(index));
    if (!color)
        return;
    // m_colorId names the removed colour only until SelectColorAfterRemoval replaces it.
    m_colorId = static_cast<uint64_t>(color->GetId());
    // The inverse receives the colour while it is still in the palette.
    Record(std::make_unique<CUI_AddColorCommand>(m_paletteList, palette->GetId(), this, SceneId(), *color),
           "Delete Color");
    palette->RemoveColorAt(static_cast<size_t>(index));
    // The view's swatch at the same index is removed, which keeps the matrix in step without a
    // reload.
    m_view->DeleteString(index);
    SelectColorAfterRemoval(palette, static_cast<size_t>(index));
    ShowCurrentColor(true);
    NotifyPicker(true);
    NotifyColorEditors();
    BroadcastPenColor(false);
}

CM_BaseColorObj* CUI_PaletteEditorImp::GetCurrentColorObject() const
{
    return m_paletteList ? m_paletteList->FindColorObject(m_colorId) : nullptr;
}

CM_Color* CUI_PaletteEditorImp::GetEditableColor() const
{
    const CM_Palette* palette = GetCurrentPalette();
    // FindColor answers an index; an index at or past the count means the current colour is not in
    // the current palette.
    if (!palette || palette->FindColor(static_cast<int64_t>(m_colorId)) >= palette->GetColorCount())
        return nullptr;
    return palette->GetColorAt(palette->FindColor(static_cast<int64_t>(m_colorId)));
}

void CUI_PaletteEditorImp::OnColorChange(const CM_BaseColorObj* edited, const char* name)
{
    const auto* color = dynamic_cast<const CM_Color*>(edited);
    CM_Color* target = GetEditableColor();
    const CM_Palette* palette = GetCurrentPalette();
    if (!color || !target || !palette)
        return;
    // Only the first edit after the flag is set records an undo step; later edits fold into that
    // step until a selection or an edit callback sets the flag again.
    if (m_editPending) {
        // The inverse receives the colour before this edit is copied in.
        Record(std::make_unique<CUI_EditColorCommand>(m_paletteList, palette->GetId(), this, SceneId(), *target),
               "Edit Color");
        m_editPending = false;
    }
    target->CopyColorFrom(*color);
    target->SetName(UT_String(name ? name : ""));
    // -1 redraws the selected swatch.
    m_view->RedrawSwatch(-1);
    NotifyColorEditors();
}

void CUI_PaletteEditorImp::RenamePalette(const char* name)
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || !name)
        return;
    Record(std::make_unique<CUI_RenamePaletteCommand>(m_paletteList, palette->GetId(), this, SceneId()),
           "Rename Palette");
    palette->SetName(UT_String(name));
    RefreshPaletteMenu();
}

void CUI_PaletteEditorImp::RenameFlavour(const char* name)
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || !name)
        return;
    Record(std::make_unique<CUI_RenameFlavourCommand>(m_paletteList, palette->GetId(), this, SceneId()),
           "Rename Style");
    palette->SetFlavourName(UT_String(name));
    RefreshFlavourMenu();
}

// Tints

void CUI_PaletteEditorImp::OffsetFlavour(const CM_Palette* snapshot, const CM_TintOffsetParam& param, bool apply)
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || !snapshot)
        return;
    // An undo step is recorded only when apply is set, so a call with apply false changes the
    // palette but leaves no history.
    if (apply)
        Record(std::make_unique<CUI_TintPaletteCommand>(m_paletteList, palette->GetId(), this, SceneId(), *snapshot),
               "Offset Style");
    // The tint reads the snapshot and writes the current palette.
    TintOffsetPalette(param, *snapshot, *palette);
    m_view->RedrawAllSwatches();
    NotifyColorEditors();
    NotifyPicker(true);
}

void CUI_PaletteEditorImp::BlendFlavour(const CM_Palette* snapshot, CM_RGBA blend, int percent, bool apply)
{
    CM_Palette* palette = GetCurrentPalette();
    if (!palette || !snapshot)
        return;
    if (apply)
        Record(std::make_unique<CUI_TintPaletteCommand>(m_paletteList, palette->GetId(), this, SceneId(), *snapshot),
               "Blend Style");
    // apply travels into the blend parameters as 1 or 0.
    TintBlendPalette(CUI_TintBlendParam{blend, percent, apply ? 1 : 0}, *snapshot, *palette);
    m_view->RedrawAllSwatches();
    NotifyColorEditors();
}

void CUI_PaletteEditorImp::ToggleAutomaticRecovery()
{
    // The stored setting, 1 when absent, is inverted so that 0 becomes 1 and any other value
    // becomes 0; the result goes to the list and back to the profile.
    const int32_t on = WinProfile_GetProfileInt("", "AutomaticRecovery", 1) == 0 ? 1 : 0;
    if (m_paletteList)
        m_paletteList->SetAutoRecovery(on);
    WinProfile_WriteProfileInt("", "AutomaticRecovery", on);
}

// Queries

bool CUI_PaletteEditorImp::GetAutomaticRecovery() const
{
    return m_paletteList && m_paletteList->GetAutoRecovery() != 0;
}

int CUI_PaletteEditorImp::GetPaletteCount() const
{
    return m_paletteList ? static_cast<int>(m_paletteList->GetPaletteCount()) : 0;
}

bool CUI_PaletteEditorImp::CanDeleteFlavour() const
{
    const CM_Palette* palette = GetCurrentPalette();
    return palette && palette->GetFlavours().size() > 1;
}

const char* CUI_PaletteEditorImp::GetPaletteName() const
{
    const CM_Palette* palette = GetCurrentPalette();
    return palette ? palette->GetName().c_str() : "";
}

const char* CUI_PaletteEditorImp::GetFlavourName() const
{
    const CM_Palette* palette = GetCurrentPalette();
    // A current flavour index past the list answers an empty name instead of reading out of range.
    if (!palette || palette->GetCurrentFlavour() >= palette->GetFlavours().size())
        return "";
    return palette->GetFlavours()[palette->GetCurrentFlavour()].name.c_str();
}

bool CUI_PaletteEditorImp::PaletteNameExists(const char* name) const
{
    return m_paletteList && name && m_paletteList->HasPaletteNamed(UT_String(name));
}

bool CUI_PaletteEditorImp::FlavourNameExists(const char* name) const
{
    const CM_Palette* palette = GetCurrentPalette();
    return palette && name && palette->HasFlavourNamed(UT_String(name));
}

// Observers

void CUI_PaletteEditorImp::OnPenStyleChanged(const OB_PenStyleUpdateData& data)
{
    // Pen updates of kinds other than 2 and 3 are ignored.
    if (data.kind != 2 && data.kind != 3)
        return;
    // The pen's colour becomes current, and so does its palette when that palette is found.
    m_colorId = PaintingPen().colorId;
    CM_Palette* palette = nullptr;
    int index = -1;
    if (m_paletteList && m_paletteList->FindColorLocation(static_cast<int64_t>(m_colorId), palette, index) && palette)
        m_paletteId = static_cast<uint64_t>(palette->GetId());
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    ShowCurrentColor(true);
    NotifyPicker(true);
}

void CUI_PaletteEditorImp::OnPaletteListChanged(const CM_PaletteListData& data)
{
    // Any list change makes the next refresh reload the matrix.
    m_shownPaletteId = 0;
    if (data.kind == CM_PaletteListData::kColorsChanged || data.kind == CM_PaletteListData::kPaletteInserted) {
        m_paletteId = static_cast<uint64_t>(data.paletteId);
    } else if (data.kind == CM_PaletteListData::kPaletteRemoved) {
        m_view->ResetContent();
        // Only when the removed palette was current does the list's first palette become current.
        if (static_cast<uint64_t>(data.paletteId) == m_paletteId && m_paletteList &&
            m_paletteList->GetPaletteCount() > 0)
            m_paletteId = static_cast<uint64_t>(m_paletteList->GetPalette(0)->GetId());
    }
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    // After any list change, the current palette's first colour becomes current, unless the
    // palette is empty.
    SelectFirstColor();
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(false);
    NotifyColorEditors();
}

// Command callbacks

void CUI_PaletteEditorImp::RemoveColor(int64_t paletteId, int64_t colorId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    m_colorId = static_cast<uint64_t>(colorId);
    // The matrix is emptied here and reloaded by RefreshPaletteMenu, because m_shownPaletteId is
    // cleared below.
    m_view->ResetContent();
    if (CM_Palette* palette = GetCurrentPalette()) {
        const size_t index = palette->FindColor(colorId);
        if (index < palette->GetColorCount()) {
            palette->RemoveColorAt(index);
            // The next colour is picked the same way as in RemoveColorAt.
            SelectColorAfterRemoval(palette, index);
        }
    }
    m_shownPaletteId = 0;
    RefreshPaletteMenu();
    ShowCurrentColor(true);
    NotifyPicker(true);
    NotifyColorEditors();
    BroadcastPenColor(false);
    m_view->UpdateButtonUI();
}

void CUI_PaletteEditorImp::OnColorAdded(int64_t paletteId, int64_t colorId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    m_colorId = static_cast<uint64_t>(colorId);
    m_shownPaletteId = 0;
    RefreshPaletteMenu();
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(false);
    NotifyColorEditors();
    m_view->UpdateButtonUI();
}

void CUI_PaletteEditorImp::OnColorEdited(int64_t paletteId, int64_t colorId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    m_colorId = static_cast<uint64_t>(colorId);
    m_shownPaletteId = 0;
    RefreshPaletteMenu();
    ShowCurrentColor(true);
    // false keeps the panel's old colour, unlike the other refreshes.
    NotifyPicker(false);
    BroadcastPenColor(false);
    NotifyColorEditors();
    // The next edit records a new undo step.
    m_editPending = true;
}

void CUI_PaletteEditorImp::OnColorRenamed(int64_t paletteId, int64_t colorId)
{
    // A rename refreshes exactly as an edit does.
    OnColorEdited(paletteId, colorId);
}

void CUI_PaletteEditorImp::OnColorMoved(int index, int64_t paletteId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    m_shownPaletteId = 0;
    RefreshPaletteMenu();
    // The colour at the given index becomes current only when the index lies inside the palette;
    // otherwise m_colorId stays.
    if (const CM_Palette* palette = GetCurrentPalette())
        if (index >= 0 && static_cast<size_t>(index) < palette->GetColorCount())
            m_colorId = static_cast<uint64_t>(palette->GetColors()[static_cast<size_t>(index)]->GetId());
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(false);
}

void CUI_PaletteEditorImp::OnPaletteReplaced(int64_t paletteId, int phase)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    // A non-zero phase only sets the id and empties the matrix; phase 0 does the full refresh.
    if (phase) {
        m_view->ResetContent();
        return;
    }
    m_shownPaletteId = 0;
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(false);
}

void CUI_PaletteEditorImp::OnPaletteRenamed(int64_t paletteId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    // A rename also resets the current colour to the palette's first colour.
    SelectFirstColor();
    ShowCurrentColor(true);
    NotifyPicker(true);
    BroadcastPenColor(false);
}

void CUI_PaletteEditorImp::OnFlavourSelected(int64_t paletteId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    m_view->RedrawAllSwatches();
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    NotifyColorEditors();
    m_view->UpdateButtonUI();
}

void CUI_PaletteEditorImp::OnPaletteTinted(int64_t paletteId)
{
    m_paletteId = static_cast<uint64_t>(paletteId);
    RefreshPaletteMenu();
    RefreshFlavourMenu();
    m_view->RedrawAllSwatches();
    NotifyColorEditors();
    NotifyPicker(true);
}
