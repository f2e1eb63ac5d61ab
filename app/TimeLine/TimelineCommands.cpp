/*
 * Maps timeline action names to pairs of callbacks: one performs the command, and the other
 * decides whether it is enabled and may retitle or check the menu item. registerCommands fills the
 * map once, from the constructor. performAction asks the enabling callback again with no item
 * before running, and validateUserInterfaceItem asks it with the real item wrapped, so one
 * callback serves both paths. Each command fetches the layer list afresh from the host's timeline,
 * most ask the host to refresh afterwards, and changeColor carries the color panel's answer back
 * for the two color commands.
 */
#include "TimeLine/TimelineCommands.h"

#include "Document/TL_LayerListCommandEntryPoints.h"
#include "Document/TL_LayerListEntryPoints.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include "Bundle/NSBundleRef.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "String/UT_String.h"

namespace {

// Accepts a null item because performAction runs the enabling callbacks without one.
void SetLocalizedTitle(NSValidatedUserInterfaceItem* item, const char* key)
{
    if (!item)
        return;
    // A key the table lacks reads as empty, never as the key itself.
    const std::optional<std::string> text = NSBundle_lookUpLocalizedString(key);
    item->setTitle(text.value_or(std::string()));
}

// Null is ignored for the same reason.
void SetState(NSValidatedUserInterfaceItem* item, bool on)
{
    if (item)
        item->setState(on ? NSOnState : NSOffState);
}

// The actions always enabled (while a timeline exists).
const std::vector<std::string> kAlwaysEnabled = {
    "onAddVectorElement:", "onAddImageElement:", "onAddSoundElement:", "onAddPegElement:",
    "onAddCameraElement:", "onAddMediaElement:", "onSelectAll:",       "onDeselectAll:",
    "onChangeCurrentFrame:",
};

} // namespace

// Registering here lets respondsToAction answer correctly from construction on.
TimelineCommands::TimelineCommands(TimelineCommandHost& host) : m_host(host)
{
    registerCommands();
}

// Looked up on every call, so commands always act on the host's current timeline.
TL_PelmoLayerList* TimelineCommands::list()
{
    return TL_Timeline_layerList(m_host.timeline());
}

int TimelineCommands::countSelected()
{
    return TL_LayerList_countSelected(list());
}

bool TimelineCommands::oneSelected()
{
    // Exactly one element, not at least one.
    return countSelected() == 1;
}

void TimelineCommands::add(const std::string& action, Perform perform, Update update)
{
    // Assignment into the map means that a second registration under a name replaces the first.
    m_commands[action] = Command{std::move(perform), std::move(update)};
}

const std::vector<std::string>& TimelineCommands::actions()
{
    // Built once, on the first call; the names and their order match those that registerCommands
    // registers, with the always-enabled ones last.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {
            "onDopeSheetAddElement:", "onDopeSheetDeleteElement:", "onDopeSheetRenameElement:",
            "onInsertLevelAnnotation:", "onDuplicateColumn:", "onCloneColumn:", "onShowHide:",
            "onSelectChilds:", "onEdit:", "onCollapseExpand:", "onBringToFront:", "onSendToBack:", "undo:",
            "onChangeBarStartFrame:", "onChangeBarDuration:", "onChangeNumberOfLoops:", "onChangeBarColor:",
            "onChangeBackgroundColor:", "onDelete:", "onDetach:", "onMoveUnderNextObject:", "onMoveDown:",
            "onMoveUp:", "onShowAllOtherElements:", "onShowAll:", "onHideAllOtherElements:",
            "onDrawSoundWaveform:", "onDefaultColors:", "onSolo:", "onPlaybackRangeAutomaticFit:",
            "onPlaybackRangeFree:", "onChangeEndFrame:", "onChangeStartFrame:", "onAddExposure:",
            "onRemoveExposure:", "onSetExposure:", "onInsertBlankFrame:", "onRemoveBlankFrame:"};
        all.insert(all.end(), kAlwaysEnabled.begin(), kAlwaysEnabled.end());
        return all;
    }();
    return names;
}

void TimelineCommands::registerCommands()
{
    using Item = NSValidatedUserInterfaceItem*;
    auto refresh = [this] { m_host.refresh(); };
    // Enabled whenever the host has a timeline.
    auto always = [this](Item) { return m_host.timeline() != nullptr; };
    // Enabled only while exactly one element is selected.
    auto one = [this](Item) { return oneSelected(); };
    // A command of the layer list under one of its own questions, then a
    // refresh (or none, where the timeline refreshes on the document's
    // change itself).
    auto simple = [&](const char* action, void (*run)(TL_PelmoLayerList*), uint8_t (*can)(TL_PelmoLayerList*),
                      bool refreshAfter) {
        // The inner callbacks copy run, can and refreshAfter, so they stay valid after
        // registerCommands returns; only the outer helper captures by reference, and it runs only
        // here.
        add(
            action,
            [this, run, refreshAfter](Item) {
                run(list());
                if (refreshAfter)
                    m_host.refresh();
            },
            [this, can](Item) { return can(list()) != 0; });
    };

    add(
        "onDopeSheetAddElement:",
        [this](Item) {
            UT_String name;
            // The list proposes a fresh element name, which seeds the dialog.
            TL_LayerList_getNewElementName(list(), &name);
            const std::optional<TimelineAddElementsAnswer> answer = m_host.runAddElementsDialog(name.c_str());
            // A cancelled dialog adds nothing and skips the refresh.
            if (!answer)
                return;
            TL_LayerList_addElements(list(), answer->count, answer->prefix.c_str(), answer->kind, answer->frames);
            m_host.refresh();
        },
        always);
    add(
        "onDopeSheetDeleteElement:",
        [this](Item) {
            TL_LayerList_deleteElements(list());
            // The outline's selection is cleared after the elements are deleted and before the
            // refresh.
            m_host.deselectOutline();
            m_host.refresh();
        },
        [this](Item) { return TL_LayerList_canDelete(list()) != 0; });
    add(
        "onDopeSheetRenameElement:",
        [this](Item) {
            TL_LayerList_renameElement(list(), m_host.controllerRef());
            m_host.refresh();
        },
        one);
    add(
        "onInsertLevelAnnotation:",
        [this](Item) {
            UT_String note;
            TL_LayerList_getElementNote(list(), &note);
            // The note is written only if the dialog returns text, but the view is refreshed
            // either way.
            if (const std::optional<std::string> answer = m_host.runAnnotationDialog(note.c_str()))
                TL_LayerList_setElementNote(list(), answer->c_str());
            m_host.refresh();
        },
        [this](Item item) {
            if (!oneSelected())
                return false;
            UT_String note;
            TL_LayerList_getSelectedNote(list(), &note);
            // The title depends on the selected element's note: an empty one, whose first
            // character is the terminator, gives the insert title, and any text gives the update
            // title.
            SetLocalizedTitle(item, note.c_str()[0] ? "DS_UPDATE_ELEM_ANNOT" : "DS_INSERT_ELEM_ANNOT");
            return true;
        });
    simple("onDuplicateColumn:", TL_LayerList_duplicateElement, TL_LayerList_canDuplicate, true);
    simple("onCloneColumn:", TL_LayerList_cloneElement, TL_LayerList_canClone, true);
    add(
        "onShowHide:",
        [this, refresh](Item) {
            TL_LayerList_showHide(list());
            refresh();
        },
        [this](Item item) {
            // The title follows whether any selected element is hidden, and the command is enabled
            // with one or more elements selected.
            SetLocalizedTitle(item, TL_LayerList_hasHiddenSelected(list()) ? "TL_SHOWLEVEL" : "TL_HIDELEVEL");
            return countSelected() > 0;
        });
    add(
        "onSelectChilds:",
        [this](Item) {
            TL_LayerList_selectChildren(list());
            // Only the selection changed, so the outline is synchronized instead of refreshed.
            m_host.synchronizeOutline();
        },
        [this](Item) { return TL_LayerList_canSelectChildren(list()) != 0; });
    simple("onEdit:", TL_LayerList_editSound, TL_LayerList_canEditSound, true);
    add(
        "onCollapseExpand:", [this](Item) { m_host.collapseExpandSelectedRow(); },
        [this](Item item) {
            SetLocalizedTitle(item, m_host.selectedRowExpanded() ? "TL_COLLAPSELEVEL" : "TL_EXPANDLEVEL");
            // Enabled for a single selected row that the host can expand; the title says whether
            // the row will collapse or expand.
            return TL_LayerList_isSingleRowSelected(list()) && m_host.selectedRowExpandable();
        });
    simple("onBringToFront:", TL_LayerList_bringToFront, TL_LayerList_canBringToFront, true);
    simple("onSendToBack:", TL_LayerList_sendToBack, TL_LayerList_canSendToBack, true);
    // Undo is run and validated by the host with the sender, not through the layer list.
    add(
        "undo:", [this](Item sender) { m_host.undo(sender); },
        [this](Item item) { return m_host.validateUndo(item); });
    // Like simple, except that the command also receives the host's controller reference and a
    // refresh always follows.
    auto asking = [&](const char* action, void (*run)(TL_PelmoLayerList*, TimelineControllerRef),
                      uint8_t (*can)(TL_PelmoLayerList*)) {
        add(
            action,
            [this, run](Item) {
                run(list(), m_host.controllerRef());
                m_host.refresh();
            },
            [this, can](Item) { return can(list()) != 0; });
    };
    asking("onChangeBarStartFrame:", TL_LayerList_changeBarStartFrame, TL_LayerList_canChangeBarStartFrame);
    asking("onChangeBarDuration:", TL_LayerList_changeBarDuration, TL_LayerList_canChangeBarDuration);
    asking("onChangeNumberOfLoops:", TL_LayerList_changeNumberOfLoops, TL_LayerList_canChangeNumberOfLoops);
    add(
        "onChangeBarColor:",
        [this](Item) {
            uint8_t red = 0, green = 0, blue = 0;
            // The current color, or zero for any channel the getter leaves unset, opens the panel;
            // the chosen color returns later through changeColor with the same background flag.
            TL_LayerList_getBarColor(list(), &red, &green, &blue);
            m_host.openColorPanel(false, red, green, blue);
        },
        one);
    add(
        "onChangeBackgroundColor:",
        [this](Item) {
            uint8_t red = 0, green = 0, blue = 0;
            TL_LayerList_getBackgroundColor(list(), &red, &green, &blue);
            m_host.openColorPanel(true, red, green, blue);
        },
        one);
    // The same deletion as the element command's, under the same guard: a
    // key press must not delete the scene's camera or its last element.
    simple("onDelete:", TL_LayerList_deleteLayers, TL_LayerList_canDelete, true);
    simple("onDetach:", TL_LayerList_detach, TL_LayerList_canDetach, true);
    simple("onMoveUnderNextObject:", TL_LayerList_moveUnderNextObject, TL_LayerList_canMoveUnderNextObject, true);
    simple("onMoveDown:", TL_LayerList_moveDown, TL_LayerList_canMoveDown, true);
    simple("onMoveUp:", TL_LayerList_moveUp, TL_LayerList_canMoveUp, true);
    // Commands that need nothing selected: they are enabled whenever a timeline exists and refresh
    // after each run.
    auto unconditioned = [&](const char* action, void (*run)(TL_PelmoLayerList*)) {
        add(
            action,
            [this, run](Item) {
                run(list());
                m_host.refresh();
            },
            always);
    };
    unconditioned("onShowAllOtherElements:", TL_LayerList_showAllOthers);
    unconditioned("onShowAll:", TL_LayerList_showAll);
    unconditioned("onHideAllOtherElements:", TL_LayerList_hideAllOthers);
    add(
        "onDrawSoundWaveform:",
        [this](Item) {
            TL_LayerList_toggleSoundWaveforms(list());
            m_host.refresh();
        },
        [this](Item item) {
            SetLocalizedTitle(item, TL_LayerList_showsSoundWaveforms(list()) ? "TL_HIDEWAVEFORMS" : "TL_SHOWWAVEFORMS");
            return m_host.timeline() != nullptr;
        });
    add(
        "onDefaultColors:",
        [this](Item) {
            TL_LayerList_defaultColors(list());
            m_host.refresh();
        },
        one);
    add(
        "onSolo:",
        [this](Item) {
            TL_LayerList_toggleSolo(list());
            m_host.refresh();
        },
        [this](Item item) {
            const bool solo = TL_LayerList_isSolo(list()) != 0;
            // The item is checked while solo is on, and the command stays enabled then even with
            // nothing selected.
            SetState(item, solo);
            return countSelected() > 0 || solo;
        });
    add(
        "onPlaybackRangeAutomaticFit:",
        [this](Item) {
            // Passing 0 leaves the free range for the automatic fit; the free command passes 1.
            TL_Timeline_setPlaybackRangeFree(m_host.timeline(), 0);
            m_host.refresh();
        },
        [this](Item item) {
            // Checked exactly when the range is not free, the opposite of the free command's
            // check.
            SetState(item, !TL_Timeline_isPlaybackRangeFree(m_host.timeline()));
            return m_host.timeline() != nullptr;
        });
    add(
        "onPlaybackRangeFree:",
        [this](Item) {
            TL_Timeline_setPlaybackRangeFree(m_host.timeline(), 1);
            m_host.refresh();
        },
        [this](Item item) {
            SetState(item, TL_Timeline_isPlaybackRangeFree(m_host.timeline()) != 0);
            return m_host.timeline() != nullptr;
        });
    // Start and end frames can be changed only while the playback range is free.
    auto freeRange = [this](Item) { return TL_Timeline_isPlaybackRangeFree(m_host.timeline()) != 0; };
    add(
        "onChangeEndFrame:",
        [this](Item) {
            TL_Timeline_askEndFrame(m_host.timeline(), m_host.controllerRef());
            m_host.refresh();
        },
        freeRange);
    add(
        "onChangeStartFrame:",
        [this](Item) {
            TL_Timeline_askStartFrame(m_host.timeline(), m_host.controllerRef());
            m_host.refresh();
        },
        freeRange);
    // The exposure and blank-frame commands pass false, so they run without a refresh.
    simple("onAddExposure:", TL_LayerList_addExposure, TL_LayerList_canAddExposure, false);
    simple("onRemoveExposure:", TL_LayerList_removeExposure, TL_LayerList_canRemoveExposure, false);
    simple("onSetExposure:", TL_LayerList_setExposure, TL_LayerList_canSetExposure, false);
    simple("onInsertBlankFrame:", TL_LayerList_insertBlankFrame, TL_LayerList_canInsertBlankFrame, false);
    simple("onRemoveBlankFrame:", TL_LayerList_removeBlankFrame, TL_LayerList_canRemoveBlankFrame, false);

    // These match kAlwaysEnabled and are enabled whenever a timeline exists.
    unconditioned("onAddVectorElement:", TL_LayerList_addVectorElement);
    unconditioned("onAddImageElement:", TL_LayerList_addImageElement);
    unconditioned("onAddSoundElement:", TL_LayerList_addSoundElement);
    unconditioned("onAddPegElement:", TL_LayerList_addPegElement);
    unconditioned("onAddCameraElement:", TL_LayerList_addCameraElement);
    unconditioned("onAddMediaElement:", TL_LayerList_addMediaElement);
    unconditioned("onSelectAll:", TL_LayerList_selectAll);
    unconditioned("onDeselectAll:", TL_LayerList_deselectAll);
    add(
        "onChangeCurrentFrame:",
        [this](Item) {
            // The host's controller reference goes along with the request for the frame.
            TL_Timeline_askCurrentFrame(m_host.timeline(), m_host.controllerRef());
            m_host.refresh();
        },
        always);
}

bool TimelineCommands::respondsToAction(const std::string& action) const
{
    return m_commands.find(action) != m_commands.end();
}

bool TimelineCommands::performAction(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    auto found = m_commands.find(action);
    // Only an unknown action returns false; a known one returns true even when its condition
    // blocks it, so the caller treats it as handled.
    if (found == m_commands.end())
        return false;
    // The command's own condition, asked without touching the sender's
    // title or state; undo goes to the application, which validates it.
    if (action != "undo:" && (!m_host.timeline() || !found->second.update(nullptr)))
        return true;
    // Performs with the original sender, not the null item used for the check.
    found->second.perform(sender);
    return true;
}

bool TimelineCommands::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // Checks run in this order: an unknown action or any modal state disables everything, undo
    // included; undo then defers to the host; every other command needs a timeline before its own
    // callback runs.
    if (!item)
        return false;
    const std::string action = item->action();
    auto found = m_commands.find(action);
    if (found == m_commands.end())
        return false;
    if (m_host.inModalMode())
        return false;
    if (action == "undo:")
        return m_host.validateUndo(item);
    if (!m_host.timeline())
        return false;
    // The item is wrapped before the callback sees it, and the callback may set its title or
    // state.
    ExtendedValidatedUIItem wrapped(item);
    return found->second.update(&wrapped);
}

// Ignored unless there is a timeline and exactly one selected element, the same condition under
// which the color commands were enabled; alpha is always 255.
void TimelineCommands::changeColor(bool background, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!m_host.timeline() || !oneSelected())
        return;
    if (background)
        TL_LayerList_setBackgroundColor(list(), red, green, blue, 255);
    else
        TL_LayerList_setBarColor(list(), red, green, blue, 255);
    m_host.refresh();
}
