// The palette editor's engine object through a recording view: the undo
// step of every change, the painting colour it hands to the pen observers,
// and the colour panel's edits.

#include "Palette/CUI_ColorViewBridge.h"
#include "Palette/CUI_PaletteEditorImp.h"

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorValues/CUI_ColorValues.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Pen/GR_PenStyleObservable.h"

#include "support/RecordingPenObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Stands in for the palette editor's view. It keeps the menu items, the chosen indexes, a log of
// list calls, the colours sent to the picker, a count of page activations, and the answer to the
// delete-palette question.
struct RecordingColorView : CUI_ColorViewBridge {
    std::vector<std::string> paletteItems, flavourItems, calls;
    // -1 means nothing is chosen.
    int paletteItem = -1, flavourItem = -1, selection = -1;
    int activations = 0;
    bool confirm = true;
    std::vector<CM_BaseColorObj*> picked;

    void ClearPaletteMenu() override { paletteItems.clear(); }
    int AddPaletteName(const char* name) override
    {
        paletteItems.push_back(name);
        return int(paletteItems.size()) - 1;
    }
    void SelectPaletteItem(int index) override { paletteItem = index; }
    void ClearFlavourMenu() override { flavourItems.clear(); }
    int AddFlavourName(const char* name) override
    {
        flavourItems.push_back(name);
        return int(flavourItems.size()) - 1;
    }
    void SelectFlavourItem(int index) override { flavourItem = index; }
    // The editor reads the chosen style from here, so a test picks one by setting flavourItem, as
    // the Delete Style step does.
    int GetFlavourSelection() override { return flavourItem; }
    void SetColorListPalette(int64_t) override { calls.push_back("load"); }
    void UnloadColor() override { calls.push_back("unload"); }
    void SetSelection(int index) override { selection = index; }
    int GetSelection() override { return selection; }
    void ResetContent() override { calls.push_back("reset"); }
    void AddColor(CM_BaseColorObj*) override { calls.push_back("add"); }
    void DeleteString(int) override { calls.push_back("delete"); }
    void RedrawAllSwatches() override {}
    void RedrawSwatch(int) override {}
    void NotifyPicker(CM_BaseColorObj* color, bool) override { picked.push_back(color); }
    void UpdateButtonUI() override {}
    void SetActivatePage() override { ++activations; }
    // The answer is yes by default, so Delete Palette goes ahead.
    bool ConfirmDeletePalette() override { return confirm; }
};

// Saves the whole list into a memory archive. Equal byte vectors are used as proof that the list
// holds the same state.
std::vector<uint8_t> ListBytes(const CM_PaletteList& list)
{
    auto archive = NewMemoryArchive();
    list.Save(*archive);
    return WrittenBytes(*archive);
}

class PaletteEditorTest : public ::testing::Test {
protected:
    PaletteEditorTest() { Graphics_RegisterPersistentTypes(); }

    CM_PaletteList list;
    UT_UndoRedoManager history;
    RecordingColorView view;
    RecordingPenObserver pens; // registered before the editor: first in line
    std::unique_ptr<CUI_PaletteEditorImp> editor;

    void SetUp() override
    {
        // Resets the process-wide pen, so a test never starts with a colour left by an earlier
        // one.
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
        CM_Palette* palette = list.CreateDefaultPalette();
        // Trims the default palette to four colours.
        while (palette->GetColorCount() > 4)
            palette->RemoveColorAt(4);
        editor = std::make_unique<CUI_PaletteEditorImp>(&view);
        editor->AttachPaletteList(&list, &history);
        editor->SetShowNames(false);
        // Drops the notifications made while attaching, so each test counts only its own.
        pens.records.clear();
    }

    CM_Palette* Current() const { return editor->GetCurrentPalette(); }

    // The colour panel's edit: a solid colour of that value.
    void EditInPanel(CM_RGBA rgba, const char* name = "edited")
    {
        std::unique_ptr<CM_Color> edited(CUI_NewSolidColor(rgba));
        editor->OnColorChange(edited.get(), name);
    }
};

}

TEST_F(PaletteEditorTest, ChoosingASwatchMakesItThePaintingColour)
{
    editor->SelectColorAt(2);
    const int64_t id = Current()->GetColors()[2]->GetId();
    // The chosen swatch's id becomes the current pen's colour id, and exactly one pen notification
    // is sent.
    EXPECT_EQ(GR_PenStyleObservable::Instance().currentPen.colorId, uint64_t(id));
    ASSERT_EQ(pens.records.size(), 1u);
    EXPECT_EQ(pens.records[0], std::make_tuple(2, 1, 0, 0, 1));
    EXPECT_EQ(view.selection, 2);
    EXPECT_EQ(view.picked.back(), Current()->GetColors()[2]);

    // Choosing a palette sends the colour without asking to apply it.
    pens.records.clear();
    editor->SelectPaletteAt(0);
    ASSERT_FALSE(pens.records.empty());
    // The second field, which is 1 for the swatch choice above, is 0 when a palette is chosen.
    EXPECT_EQ(std::get<1>(pens.records.back()), 0);
}

TEST_F(PaletteEditorTest, EveryChangeIsOneStepAndUndoingAllGivesBackTheBytes)
{
    const std::vector<uint8_t> before = ListBytes(list);
    struct Step {
        const char* title;
        std::function<void()> run;
    };
    // Each action must add exactly one undo step under its title, checked after each one in turn.
    const std::vector<Step> steps = {
        {"Add Palette", [&] { editor->OnPaletteChange(CUI_PaletteEditorImp::kAddPalette); }},
        {"Duplicate Palette", [&] { editor->OnPaletteChange(CUI_PaletteEditorImp::kDuplicatePalette); }},
        {"Duplicate Style", [&] { editor->OnPaletteChange(CUI_PaletteEditorImp::kDuplicateFlavour); }},
        {"Delete Style",
         [&] {
             view.flavourItem = 0;
             editor->OnPaletteChange(CUI_PaletteEditorImp::kDeleteFlavour);
         }},
        {"Rename Palette", [&] { editor->RenamePalette("Skin"); }},
        {"Rename Style", [&] { editor->RenameFlavour("Night"); }},
        {"Add Color", [&] { editor->AddColor(); }},
        {"Edit Color", [&] { EditInPanel(CM_RGBA(1, 2, 3, 4)); }},
        {"Delete Color", [&] { editor->RemoveColorAt(0); }},
        {"Style Change", [&] { editor->ChangeFlavour(0); }},
        {"Delete Palette", [&] { editor->OnPaletteChange(CUI_PaletteEditorImp::kDeletePalette); }},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].run();
        EXPECT_EQ(history.GetUndoCount(), i + 1) << steps[i].title;
        EXPECT_EQ(history.GetUndoTitle().str(), steps[i].title);
    }
    // Adding, duplicating and deleting a palette leaves two, the default one included.
    EXPECT_EQ(list.GetPaletteCount(), 2u);
    // Undo answers false once the history is empty, so this undoes every step; the list must then
    // match the saved bytes.
    while (history.Undo()) {
    }
    EXPECT_EQ(ListBytes(list), before);
}

TEST_F(PaletteEditorTest, UndoingDeleteColorSelectsItAgainOnThePalettePage)
{
    const int64_t id = Current()->GetColors()[2]->GetId();
    editor->RemoveColorAt(2);
    // FindColor answers the colour count when the id is gone.
    EXPECT_EQ(Current()->FindColor(id), Current()->GetColorCount());
    // The selection is set to 0 so that the 2 checked after the undo comes from the undo itself.
    view.selection = 0;
    const int pagesBefore = view.activations;
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Current()->FindColor(id), 2u);
    EXPECT_EQ(view.selection, 2);
    EXPECT_EQ(editor->GetCurrentColorId(), id);
    EXPECT_GT(view.activations, pagesBefore);
}

TEST_F(PaletteEditorTest, ARunOfPanelEditsOfOneColourIsOneStep)
{
    editor->SelectColorAt(1);
    // Fifty panel edits of the same colour merge into one step, which holds the last value, 49.
    for (int i = 0; i < 50; ++i)
        EditInPanel(CM_RGBA(uint8_t(i), 0, 0, 255));
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(Current()->GetColorAt(1)->GetColor(), CM_RGBA(49, 0, 0, 255));
    // Editing a different colour starts a new step.
    editor->SelectColorAt(2);
    EditInPanel(CM_RGBA(9, 9, 9, 255));
    EXPECT_EQ(history.GetUndoCount(), 2u);
    EXPECT_EQ(history.GetUndoTitle().str(), "Edit Color");

    const std::vector<uint8_t> edited = ListBytes(list);
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_NE(Current()->GetColorAt(1)->GetColor(), CM_RGBA(49, 0, 0, 255));
    // After an undo the next edit is a step of its own.
    EditInPanel(CM_RGBA(7, 7, 7, 255));
    EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST_F(PaletteEditorTest, AColourNoPaletteHoldsIsNeverEditedIntoNoColor)
{
    editor->SelectColorAt(1);
    CM_Color* noColor = list.FindColorObject(CM_PaletteList::kDefaultColorId);
    ASSERT_NE(noColor, nullptr);
    const CM_RGBA fallback = noColor->GetColor();
    const std::vector<uint8_t> before = ListBytes(list);

    // A colour picked from a drawing: an id nobody registered.
    GR_PenStyleObservable::Instance().currentPen.colorId = 0x123456789ull;
    OB_PenStyleUpdateData picked;
    picked.kind = 2;
    GR_PenStyleObservable::Instance().Notify(picked);
    EXPECT_EQ(view.selection, -1);
    EXPECT_EQ(editor->GetEditableColor(), nullptr);
    EditInPanel(CM_RGBA(200, 100, 50, 255));
    // The panel edit then changes nothing: the colour looked up by kDefaultColorId keeps its
    // value, no step is recorded, and the bytes are unchanged.
    EXPECT_EQ(noColor->GetColor(), fallback);
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(ListBytes(list), before);
}

TEST_F(PaletteEditorTest, TintPreviewsRecordNothingAndOnlyTheAppliedOneIsAStep)
{
    std::unique_ptr<CM_Palette> snapshot(CUI_ClonePalette(Current()));
    const std::vector<uint8_t> before = ListBytes(list);
    CM_TintOffsetParam param;
    param.model = 0;
    // Ten previews with growing offsets, each given the same snapshot taken before any change,
    // then a default parameter that cancels; the list ends as it began.
    for (int i = 1; i <= 10; ++i) {
        param.colorOffset.rgb = CM_TintRgbParam{10 * i, -5 * i, 0};
        editor->OffsetFlavour(snapshot.get(), param, false);
    }
    editor->OffsetFlavour(snapshot.get(), CM_TintOffsetParam(), false); // cancelled
    EXPECT_EQ(ListBytes(list), before);
    EXPECT_TRUE(history.IsUndoEmpty());

    // A preview followed by an applied blend records one "Blend Style" step, and undoing it
    // restores the saved bytes.
    editor->BlendFlavour(snapshot.get(), CM_RGBA(255, 255, 255, 255), 30, false);
    editor->BlendFlavour(snapshot.get(), CM_RGBA(255, 0, 0, 255), 50, true);
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoTitle().str(), "Blend Style");
    EXPECT_NE(ListBytes(list), before);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(ListBytes(list), before);
}
