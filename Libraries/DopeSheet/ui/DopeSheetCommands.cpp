/*
 * Dispatches the dope sheet's menu and toolbar actions through one table keyed by action name.
 * Each entry pairs a perform function with an optional update function that enables, titles or
 * checks the menu item. performAction and validateUserInterfaceItem look the action up and build a
 * fresh Context from the host, its dope-sheet implementation and the sender for that one call. The
 * table is built once, on first use. Dialogs and panels come from the host, so the commands
 * themselves hold no state beyond the table.
 */
#include "DopeSheetCommands.h"

#include "Clipboard/DC_ClipboardUtils.h"
#include "FilePanels/NSOpenPanelRef.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "String/UT_String.h"
#include "Text/LocalizedText.h"

#include <functional>
#include <map>

namespace {

// Lives only for one perform or validate call; it holds the host by reference.
struct Context {
    DopeSheetCommandHost& host;
    DS_DopeSheetViewImpl* impl;
    NSValidatedUserInterfaceItem* sender;
};

using Perform = std::function<void(Context&)>;
using Update = std::function<bool(Context&, ExtendedValidatedUIItem&)>;

std::string Localized(const char* key) { return CString_localizedString(key).str(); }

// The terms the enabling rules are written in.
bool SoundElement(Context& c) { return DS_DopeSheetViewImpl_isSoundElement(c.impl) != 0; }
bool DrawingElement(Context& c) { return DS_DopeSheetViewImpl_isVectorElement(c.impl) != 0; }
bool ImageElement(Context& c) { return DS_DopeSheetViewImpl_isImageElement(c.impl) != 0; }
bool SingleCell(Context& c) { return DS_DopeSheetViewImpl_hasNoRange(c.impl) != 0; }
bool HasDrawing(Context& c) { return DS_DopeSheetViewImpl_hasDrawing(c.impl) != 0; }
bool Editable(Context& c) { return DS_DopeSheetViewImpl_canRemoveSelectedCells(c.impl) != 0; }
// Inverted on purpose for the rules: true when the selected cells cannot be emptied.
bool Empty(Context& c) { return DS_DopeSheetViewImpl_canEmptySelectedCells(c.impl) == 0; }
bool HasSound(Context& c) { return DS_DopeSheetViewImpl_isSoundCell(c.impl) != 0; }
bool LipSyncOn(Context& c) { return DS_DopeSheetViewImpl_isLipSyncActive(c.impl) != 0; }
bool LipSyncCurrent(Context& c) { return DS_DopeSheetViewImpl_hasLipSyncResult(c.impl) != 0; }
int ShownCount(Context& c) { return DS_DopeSheetViewImpl_getColumnCount(c.impl); }
int ElementCount(Context& c) { return DS_DopeSheetViewImpl_getElementCount(c.impl); }
// Example: a selection with top 4 and bottom 7 counts 3 rows.
int RowsSelected(Context& c)
{
    const RECT selection = c.host.selection();
    return selection.bottom - selection.top;
}
std::string SoundName(Context& c)
{
    UT_String name("");
    DS_DopeSheetViewImpl_getSoundName(c.impl, &name);
    return name.str();
}
// Empty when the selected drawings do not share one lock state.
std::optional<bool> LockState(Context& c)
{
    uint8_t locked = 0;
    if (DS_DopeSheetViewImpl_getLockState(c.impl, &locked) == 0)
        return std::nullopt;
    return locked != 0;
}
bool PasteboardHasCells() { return DC_ClipboardUtils_hasType(DC_ClipboardUtils_dopeObjectType()); }

// Adapts a plain condition to an update; the item is left untouched.
Update Rule(bool (*rule)(Context&))
{
    return [rule](Context& c, ExtendedValidatedUIItem&) { return rule(c); };
}
// The title is set before the rule is checked, so it changes even when the item ends up disabled.
Update Titled(bool (*rule)(Context&), const char* key)
{
    return [rule, key](Context& c, ExtendedValidatedUIItem& item) {
        ExtendedValidatedUIItemRef_setLocalizedTitle(&item, key);
        return rule(c);
    };
}
// Always enabled; only the check mark follows the state.
Update Checked(bool (*state)(Context&))
{
    return [state](Context& c, ExtendedValidatedUIItem& item) {
        item.setState(state(c) ? NSOnState : NSOffState);
        return true;
    };
}
// Titled with the sound's name after the key's text, or with the other key
// when there is no sound.
Update NamedSound(const char* key, const char* noSoundKey)
{
    // Example: with a sound named "Voice" the title is the key's text followed by "Voice" and the
    // item is enabled for sound elements. With no sound, the other key's title shows and the item
    // is disabled.
    return [key, noSoundKey](Context& c, ExtendedValidatedUIItem& item) {
        const std::string name = SoundName(c);
        item.setTitle(name.empty() ? Localized(noSoundKey) : Localized(key) + name);
        return SoundElement(c) && !name.empty();
    };
}

// Builds the name from the localized base text through the implementation, then adds one element
// of the given kind. Each add call passes the kind numbers 0 to 5 in the order listed below.
Perform AddElementOfKind(const char* baseKey, int kind)
{
    return [baseKey, kind](Context& c) {
        UT_String name("");
        DS_DopeSheetViewImpl_makeElementName(c.impl, Localized(baseKey).c_str(), &name);
        DS_DopeSheetViewImpl_addElement(c.impl, 1, name.c_str(), kind, 10);
    };
}

// The dialog opens with the implementation's default name; a cancelled dialog adds nothing.
void AddElements(Context& c)
{
    UT_String proposed("");
    DS_DopeSheetViewImpl_getDefaultElementName(c.impl, &proposed);
    const std::optional<DopeSheetAddElementsAnswer> answer = c.host.runAddElementsDialog(proposed.str());
    if (answer)
        DS_DopeSheetViewImpl_addElement(c.impl, answer->numberToAdd, answer->prefix.c_str(), answer->levelType,
                                        answer->duration);
}

// The dialog opens with the current note, and a cancel leaves the note unchanged.
void ElementNote(Context& c)
{
    UT_String note("");
    DS_DopeSheetViewImpl_getElementNote(c.impl, &note);
    if (const std::optional<std::string> answer = c.host.runAnnotationDialog(note.str()))
        DS_DopeSheetViewImpl_setElementNote(c.impl, answer->c_str());
}

std::string CellNote(Context& c)
{
    const POINT cell = c.host.currentCell();
    UT_String note("");
    DS_DopeSheetViewImpl_getCellNote(c.impl, &note, cell.x, cell.y);
    return note.str();
}

void EditCellNote(Context& c)
{
    if (const std::optional<std::string> answer = c.host.runAnnotationDialog(CellNote(c)))
        DS_DopeSheetViewImpl_setCellNote(c.impl, answer->c_str());
}

// Stops before the second dialog when the panel is cancelled or nothing is chosen. `names` points
// into `paths`, which outlives the call.
void ImportAndVectorize(Context& c)
{
    const std::optional<std::vector<std::string>> paths = c.host.chooseImagesToVectorize();
    if (!paths || paths->empty())
        return;
    const std::optional<DopeSheetVectorizeAnswer> answer = c.host.runImportVectorizeDialog();
    if (!answer)
        return;
    std::vector<const char*> names;
    names.reserve(paths->size());
    for (const std::string& path : *paths)
        names.push_back(path.c_str());
    DS_DopeSheetViewImpl_importAndVectorize(c.impl, names.data(), static_cast<int32_t>(names.size()),
                                            answer->threshold, answer->options);
}

// A single cell, or a selection of exactly one row.
bool OneRow(Context& c) { return SingleCell(c) || RowsSelected(c) == 1; }

// Empty cells across every element at the current row, below it unless the
// dialog's mode is 0.
void AddEmptyRows(Context& c, const DopeSheetCreateCellsAnswer& answer)
{
    // A selection spanning several rows adds nothing.
    if (!OneRow(c))
        return;
    // Example: with the current row at 7 and mode 1, the rows go in from row 8 and the flag passed
    // is 1; with mode 0 they start at row 7.
    const int row = c.host.currentCell().y + (answer.mode != 0 ? 1 : 0);
    DS_DopeSheetViewImpl_addEmptyFrames(c.impl, answer.numberToCreate, row, answer.mode != 0 ? 1 : 0);
}

void AddUnNamedCells(Context& c)
{
    // Several selected rows skip the dialog. Only image elements then get one empty cell per
    // selected row.
    if (RowsSelected(c) > 1) {
        if (ImageElement(c))
            DS_DopeSheetViewImpl_createEmptyCells(c.impl, RowsSelected(c), 1);
        return;
    }
    const std::optional<DopeSheetCreateCellsAnswer> answer = c.host.runCreateCellsDialog(0, 1, 0, true);
    if (!answer)
        return;
    if (answer->entireRow)
        AddEmptyRows(c, *answer);
    else
        DS_DopeSheetViewImpl_createEmptyCells(c.impl, answer->numberToCreate, answer->mode == 0 ? 1 : 0);
}

void AddNamedCells(Context& c)
{
    // Unlike the unnamed case, named cells are made for several rows whatever the element type.
    if (RowsSelected(c) > 1) {
        DS_DopeSheetViewImpl_createNamedCells(c.impl, RowsSelected(c), 1);
        return;
    }
    const std::optional<DopeSheetCreateCellsAnswer> answer = c.host.runCreateCellsDialog(0, 1, 0, false);
    if (!answer)
        return;
    const uint8_t atCurrent = answer->mode == 0 ? 1 : 0;
    if (answer->entireRow)
        AddEmptyRows(c, *answer);
    else if (answer->named)
        DS_DopeSheetViewImpl_createNamedCells(c.impl, answer->numberToCreate, atCurrent);
    else
        DS_DopeSheetViewImpl_createEmptyCells(c.impl, answer->numberToCreate, atCurrent);
}

} // namespace

// An empty update means the item is enabled whenever it is found and the host is not modal.
struct DopeSheetCommands::Command {
    Perform perform;
    Update update; // none: enabled whenever answered
};

const std::map<std::string, DopeSheetCommands::Command, std::less<>>& DopeSheetCommands::commandTable()
{
    // A function-local static, so the table is built once, on the first lookup, with the
    // initialization guarded by the language.
    static const std::map<std::string, Command, std::less<>> table = [] {
        std::map<std::string, Command, std::less<>> t;
        // std::map::emplace keeps the first entry for a key, so a second add of the same action
        // would be ignored.
        auto add = [&t](const char* action, Perform perform, Update update = {}) {
            t.emplace(action, Command{std::move(perform), std::move(update)});
        };
        // Wraps implementation calls that take only the implementation pointer.
        auto entry = [](void (*operation)(DS_DopeSheetViewImpl*)) {
            return [operation](Context& c) { operation(c.impl); };
        };
        // For actions that are validated here but perform nothing.
        auto nothing = [](Context&) {};

        // Cells
        const Update editable = Rule(Editable);
        add("onDopeSheetDeleteCell:", entry(DS_DopeSheetViewImpl_deleteCells), editable);
        add("clear:", entry(DS_DopeSheetViewImpl_deleteCells), editable);
        add("onDopeSheetClearCell:", entry(DS_DopeSheetViewImpl_clearCells),
            Rule([](Context& c) { return Editable(c) && !Empty(c); }));
        // performAction does not run the update rule, so the perform body checks the element kind
        // again itself.
        add(
            "onDopeSheetEmptyCell:",
            [](Context& c) {
                if (DrawingElement(c))
                    DS_DopeSheetViewImpl_clearDrawing(c.impl);
            },
            Rule([](Context& c) {
                // Enabled only when all selected drawings share one lock state, it is unlocked,
                // and the cells are not empty.
                const std::optional<bool> locked = LockState(c);
                return DrawingElement(c) && locked && !*locked && !Empty(c);
            }));
        add("onDopeSheetRenameCell:", entry(DS_DopeSheetViewImpl_renameDrawing), Rule([](Context& c) {
                return SingleCell(c) && HasDrawing(c) && DS_DopeSheetViewImpl_canRenameDrawing(c.impl) != 0;
            }));
        // Mixed lock states give the lock title and a disabled item, because the empty optional
        // reads as false and fails the return test.
        add("onLockDrawing:", entry(DS_DopeSheetViewImpl_toggleLock), [](Context& c, ExtendedValidatedUIItem& item) {
            const std::optional<bool> locked = LockState(c);
            ExtendedValidatedUIItemRef_setLocalizedTitle(&item, locked.value_or(false) ? "DS_UnlockDrawing"
                                                                                       : "DS_LockDrawing");
            return locked && !Empty(c);
        });
        add(
            "onEditCell:", [](Context& c) { c.host.editCurrentCell(); },
            Rule([](Context& c) { return !SoundElement(c) && SingleCell(c); }));
        const auto copyable = [](Context& c) { return Editable(c) && !Empty(c); };
        add("copy:", entry(DS_DopeSheetViewImpl_copy), Titled(copyable, "CopyCellsTitle"));
        add("cut:", entry(DS_DopeSheetViewImpl_cut), Titled(copyable, "CutCellsTitle"));
        add(
            "paste:", [](Context& c) { DS_DopeSheetViewImpl_paste(c.impl); },
            Titled([](Context&) { return PasteboardHasCells(); }, "PasteCellsTitle"));
        add(
            "onEditPasteLabels:", [](Context& c) { DS_DopeSheetViewImpl_pasteLabels(c.impl); },
            Rule([](Context&) { return PasteboardHasCells(); }));
        const Update exposure = Rule([](Context& c) { return !SoundElement(c) && HasDrawing(c); });
        // Each pair adds one action; -1 is passed for the custom exposure, and the frame count is
        // captured by value per entry.
        for (const auto& [action, frames] : {std::pair{"onDopeSheetSetExposure1:", 1},
                                             std::pair{"onDopeSheetSetExposure2:", 2},
                                             std::pair{"onDopeSheetSetExposure3:", 3},
                                             std::pair{"onDopeSheetSetExposureCustom:", -1}})
            add(
                action, [n = frames](Context& c) { DS_DopeSheetViewImpl_changeExposure(c.impl, n); }, exposure);
        add("onMediaExtend:", entry(DS_DopeSheetViewImpl_extendMedia),
            Rule([](Context& c) { return DS_DopeSheetViewImpl_canExtendMedia(c.impl) != 0; }));
        add(
            "onSendSelectionToSLT:", [](Context& c) { c.host.sendSelectionToLightTable(c.sender); },
            Rule(HasDrawing));

        // Elements
        add("onAddVectorElement:", AddElementOfKind("IDS_VECTOR", 0));
        add("onAddImageElement:", AddElementOfKind("IDS_BITMAP_BMP", 1));
        add("onAddSoundElement:", AddElementOfKind("IDS_SOUND", 2));
        add("onAddPegElement:", AddElementOfKind("IDS_PEG", 3));
        add("onAddCameraElement:", AddElementOfKind("IDS_CAMERA", 4));
        add("onAddMediaElement:", AddElementOfKind("IDS_MEDIA", 5));
        add("onDopeSheetAddElement:", AddElements, Rule([](Context&) { return true; }));
        // Disabled when only one column is left.
        add("onDopeSheetDeleteElement:", entry(DS_DopeSheetViewImpl_deleteElement),
            Rule([](Context& c) { return c.host.numberOfColumns() > 1; }));
        add("onDopeSheetRenameElement:", entry(DS_DopeSheetViewImpl_renameElement),
            Rule([](Context& c) { return c.host.numberOfColumns() > 0; }));
        add("onDuplicateColumn:", entry(DS_DopeSheetViewImpl_cloneElement),
            Rule([](Context& c) { return DS_DopeSheetViewImpl_canCloneElement(c.impl) != 0; }));
        // Hiding is offered only while more than one column is shown.
        const Update severalShown = Rule([](Context& c) { return ShownCount(c) > 1; });
        add("onHideThisElement:", entry(DS_DopeSheetViewImpl_hideCurrentElement), severalShown);
        add("onHideAllOtherElements:", entry(DS_DopeSheetViewImpl_hideOtherElements), severalShown);
        // Enabled whenever some elements are hidden, that is, when the shown count differs from
        // the element count.
        add("onShowAll:", entry(DS_DopeSheetViewImpl_showAllElements),
            Rule([](Context& c) { return ShownCount(c) != ElementCount(c); }));
        // The two forward moves are disabled for the first column and the two backward moves for
        // the last.
        const Update notFront = Rule([](Context& c) { return DS_DopeSheetViewImpl_isFirstColumn(c.impl) == 0; });
        const Update notBack = Rule([](Context& c) { return DS_DopeSheetViewImpl_isLastColumn(c.impl) == 0; });
        add("elementSendToFront:", entry(DS_DopeSheetViewImpl_sendToFront), notFront);
        add("elementBringForward:", entry(DS_DopeSheetViewImpl_bringForward), notFront);
        add("elementSendToBack:", entry(DS_DopeSheetViewImpl_sendToBack), notBack);
        add("elementSendBackward:", entry(DS_DopeSheetViewImpl_sendBackward), notBack);
        // Always enabled; the title switches from insert to update once the element has a note.
        add("onInsertLevelAnnotation:", ElementNote, [](Context& c, ExtendedValidatedUIItem& item) {
            UT_String note("");
            DS_DopeSheetViewImpl_getElementNote(c.impl, &note);
            ExtendedValidatedUIItemRef_setLocalizedTitle(&item, note.str().empty() ? "DS_INSERT_ELEM_ANNOT"
                                                                                   : "DS_UPDATE_ELEM_ANNOT");
            return true;
        });
        add("onInsertCellAnnotation:", EditCellNote, [](Context& c, ExtendedValidatedUIItem& item) {
            // CellNote is read only when the item is enabled, because of the short-circuit.
            const bool enabled = SingleCell(c) && HasDrawing(c);
            ExtendedValidatedUIItemRef_setLocalizedTitle(
                &item, enabled && !CellNote(c).empty() ? "DS_UPDATE_CELL_ANNOT" : "DS_INSERT_CELL_ANNOT");
            return enabled;
        });

        // Display
        add("onUpdateAllunSynchronizedThumbnails:", entry(DS_DopeSheetViewImpl_updateAllThumbnails),
            Rule([](Context& c) { return DS_DopeSheetViewImpl_isShowingThumbnails(c.impl) != 0; }));
        add("onDopeSheetExposureWithText:", entry(DS_DopeSheetViewImpl_toggleTimingAsBar),
            Checked([](Context& c) { return DS_DopeSheetViewImpl_isTimingAsBar(c.impl) != 0; }));
        add("onDopeSheetShowLevelName:", entry(DS_DopeSheetViewImpl_toggleLevelNameDisplay),
            Checked([](Context& c) { return DS_DopeSheetViewImpl_isDisplayingLevelName(c.impl) != 0; }));
        add("onToggleAnnotation:", entry(DS_DopeSheetViewImpl_toggleToolTips),
            Checked([](Context& c) { return DS_DopeSheetViewImpl_isShowingToolTips(c.impl) != 0; }));
        // Every column goes back to 100 points; with no update the item is always enabled.
        add("onResetWidth:", [](Context& c) { c.host.setAllColumnWidths(100.0); });

        // Import
        add("onDopeSheetImportImages:", entry(DS_DopeSheetViewImpl_importImages), Rule(ImageElement));
        add("onImportIllustrator:", [](Context& c) { DS_DopeSheetViewImpl_importIllustrator(c.impl); });
        add("onImportAndVectorize:", ImportAndVectorize);
        add("onDopeSheetImportBrevik:", nothing,
            Rule([](Context& c) { return !ImageElement(c) && !SoundElement(c); }));
        // Importing is offered only for a sound element that has no sound yet.
        const Update soundWanted = Rule([](Context& c) { return SoundElement(c) && !HasSound(c); });
        add(
            "onImportSound:", [](Context& c) { DS_DopeSheetViewImpl_importSound(c.impl, -1); }, soundWanted);
        // The sender's tag picks the recent sound; without a sender it falls back to -1, as
        // onImportSound does.
        add(
            "importRecentSound:",
            [](Context& c) { DS_DopeSheetViewImpl_importSound(c.impl, c.sender ? c.sender->tag() : -1); },
            soundWanted);

        // Sound and lip-sync
        add("onEditSound:", entry(DS_DopeSheetViewImpl_editSoundLevels), Rule(SoundElement));
        add("onRemoveSound:", entry(DS_DopeSheetViewImpl_removeSound),
            NamedSound("DS_RemoveSound", "DS_RemoveSoundNoSound"));
        // The flag pairs run (0, 0) here, (1, 0) for from-begin and (0, 1) for to-end.
        add(
            "onSelectSoundXXX:", [](Context& c) { DS_DopeSheetViewImpl_selectSoundElement(c.impl, 0, 0); },
            NamedSound("DS_SelectSound", "DS_SelectSoundNoSound"));
        const Update namedSound = Rule([](Context& c) { return SoundElement(c) && !SoundName(c).empty(); });
        add(
            "onSelectSoundFromBegin:", [](Context& c) { DS_DopeSheetViewImpl_selectSoundElement(c.impl, 1, 0); },
            namedSound);
        add(
            "onSelectSoundToEnd:", [](Context& c) { DS_DopeSheetViewImpl_selectSoundElement(c.impl, 0, 1); },
            namedSound);
        // The same rule covers both fade points; the flag is 1 for fade-in and 0 for fade-out.
        const Update fade = Rule([](Context& c) { return HasSound(c) && SingleCell(c); });
        add(
            "onFadInPoint:", [](Context& c) { DS_DopeSheetViewImpl_setFadePoint(c.impl, 1); }, fade);
        add(
            "onFadOutPoint:", [](Context& c) { DS_DopeSheetViewImpl_setFadePoint(c.impl, 0); }, fade);
        // No update, so playing all sound is always enabled, while playing one needs a sound
        // element with a sound.
        add("onPlaySound:", [](Context& c) { DS_DopeSheetViewImpl_playSound(c.impl, 1); });
        add(
            "onPlayOneSound:", [](Context& c) { DS_DopeSheetViewImpl_playSound(c.impl, 0); },
            Rule([](Context& c) { return SoundElement(c) && HasSound(c); }));
        add(
            "onStopSound:", [](Context& c) { DS_DopeSheetViewImpl_stopSound(c.impl, 0); },
            Rule([](Context& c) { return SoundElement(c) && DS_DopeSheetViewImpl_isSoundPlaying(c.impl) != 0; }));
        add("onStopAllSound:", [](Context& c) { DS_DopeSheetViewImpl_stopSound(c.impl, 1); });
        add("onMuteSound:", entry(DS_DopeSheetViewImpl_muteSound),
            Checked([](Context& c) { return DS_DopeSheetViewImpl_isSoundMuted(c.impl) != 0; }));
        add("onChangeSoundVolume:", nothing, Rule(SoundElement));
        add("onMoveSoundStartFrame:", nothing, Rule([](Context&) { return true; }));
        // A non-sound element is disabled without touching the check mark; otherwise the mark
        // follows lip-sync and the item needs a sound.
        add("onActiveLipSync:", entry(DS_DopeSheetViewImpl_toggleLipSync),
            [](Context& c, ExtendedValidatedUIItem& item) {
                if (!SoundElement(c))
                    return false;
                item.setState(LipSyncOn(c) ? NSOnState : NSOffState);
                return HasSound(c);
            });
        // Recomputing is offered only when lip-sync is on and its result is not current.
        add("onRecomputeLipSync:", entry(DS_DopeSheetViewImpl_recomputeLipSync), Rule([](Context& c) {
                return SoundElement(c) && HasSound(c) && LipSyncOn(c) && !LipSyncCurrent(c);
            }));
        const Update mouth = Rule([](Context& c) { return SoundElement(c) && LipSyncOn(c); });
        const char* const mouths[] = {"onLipSyncMouthA:", "onLipSyncMouthB:", "onLipSyncMouthC:",
                                      "onLipSyncMouthD:", "onLipSyncMouthE:", "onLipSyncMouthF:",
                                      "onLipSyncMouthG:", "onLipSyncMouthX:"};
        // Shapes 1 to 8 follow the array, so mouth A sends 1 and X sends 8.
        for (int shape = 1; shape <= 8; ++shape)
            add(
                mouths[shape - 1], [shape](Context& c) { DS_DopeSheetViewImpl_setMouthShape(c.impl, shape); },
                mouth);

        // Cells made through the create-cell dialog
        add("onDopeSheetAddUnNamedCell:", AddUnNamedCells, Rule([](Context&) { return true; }));
        // The title depends on whether at most one row is selected; the item is always enabled.
        add("onDopeSheetAddNamedCell:", AddNamedCells, [](Context& c, ExtendedValidatedUIItem& item) {
            ExtendedValidatedUIItemRef_setLocalizedTitle(&item, RowsSelected(c) <= 1 ? "DS_INSERT_DOT"
                                                                                     : "DS_INSERT_NODOT");
            return true;
        });
        return t;
    }();
    return table;
}

// Unknown actions give null.
const DopeSheetCommands::Command* DopeSheetCommands::find(const std::string& action)
{
    const auto found = commandTable().find(action);
    return found == commandTable().end() ? nullptr : &found->second;
}

bool DopeSheetCommands::respondsToAction(const std::string& action) { return find(action) != nullptr; }

// Names come out in the map's sorted key order and are collected once.
const std::vector<std::string>& DopeSheetCommands::actions()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names;
        for (const auto& command : commandTable())
            names.push_back(command.first);
        return names;
    }();
    return all;
}

// The update rule is not consulted here, and true means only that the action was found.
bool DopeSheetCommands::performAction(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    const Command* command = find(action);
    if (!command)
        return false;
    Context context{m_host, m_host.dopeSheetImpl(), sender};
    command->perform(context);
    return true;
}

bool DopeSheetCommands::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // A null item or a host in modal mode disables every item.
    if (!item || m_host.inModalMode())
        return false;
    const Command* command = find(item->action());
    if (!command)
        return false;
    if (!command->update)
        return true;
    // The wrapper lets the update change the item's title and state.
    ExtendedValidatedUIItem wrapped(item);
    Context context{m_host, m_host.dopeSheetImpl(), item};
    return command->update(context, wrapped);
}

// Gives an empty optional when the panel is cancelled, and an empty list when it is confirmed with
// no files. Null file names are skipped, and the panel is released on both paths.
std::optional<std::vector<std::string>> DopeSheetCommandHost::chooseImagesToVectorize()
{
    NSOpenPanelRef panel = NSOpenPanelRef_create();
    NSOpenPanelRef_setAllowsMultipleSelection(panel, true);
    std::optional<std::vector<std::string>> paths;
    if (NSOpenPanelRef_runForImageFiles(panel)) {
        paths.emplace();
        for (std::size_t index = 0; index < NSOpenPanelRef_fileCount(panel); ++index)
            if (const char* name = NSOpenPanelRef_fileName(panel, index))
                paths->push_back(name);
    }
    NSOpenPanelRef_release(panel);
    return paths;
}
