// The pen preset commands and the pen style editor's engine object, driven
// through recording bridges that behave as the list and the editor's view.

#include "Pens/CPenStyleEditorViewBridge.h"
#include "Pens/CPenStyleEditorViewImp.h"
#include "Pens/EditPenListCommand.h"
#include "Pens/PenSizeMatrixBridge.h"
#include "Pens/PenSizeMatrixImp.h"
#include "Pens/PenStyleCommand.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Pen/GR_PenStyleObservable.h"

#include "support/RecordingPenObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Records the list's calls and keeps the selection in range, as the preset list does.
struct RecordingList : PenSizeMatrixBridge {
    CPenStyleList* pens = nullptr;
    int selection = -1;
    std::vector<std::string> calls;

    void Recalc() override { calls.push_back("recalc"); }
    int SetSelection(int index) override
    {
        const int count = pens ? int(pens->GetCount()) : 0;
        // With five presets, SetSelection(9) gives 4; any negative index gives -1, and with no
        // pens any index gives -1.
        selection = index < 0 ? -1 : std::min(index, count - 1);
        calls.push_back("select " + std::to_string(selection));
        return selection;
    }
    int GetSelection() const override { return selection; }
    void RedrawCell(int index) override { calls.push_back("redraw " + std::to_string(index)); }
};

// Behaves as the editor's view does for what the engine object asks.
struct RecordingEditorView : CPenStyleEditorViewBridge {
    // Set in SetUp; SelectionChange and GetSelection dereference it without a check.
    PenSizeMatrixImp* matrix = nullptr;
    CPenStyleEditorViewImp* imp = nullptr;
    std::vector<std::string> calls;

    void OnUpdate(int mode, int minSize, int maxSize, int smooth) override
    {
        calls.push_back("mode " + std::to_string(mode) + " " + std::to_string(minSize) + " " +
                        std::to_string(maxSize) + " " + std::to_string(smooth));
    }
    PenSizeMatrixImp* GetMatrixImp() override { return matrix; }
    // Reads the selection from the matrix, so the editor and the recording list agree on it.
    int GetSelection() override { return matrix->GetSelection(); }
    void UpdateUI(bool) override { calls.push_back("updateUI"); }
    // Pushes the selected preset's sizes into the editor in max, min, smooth order, as the real
    // view does when the row changes.
    void SelectionChange(bool notify) override
    {
        calls.push_back("selectionChange");
        const int sel = matrix->GetSelection();
        // With no selection the editor keeps its current values.
        if (sel >= 0)
            imp->SetCurrentValues(matrix->GetMax(sel), matrix->GetMin(sel), matrix->GetSmooth(sel), notify);
    }
};

using Sizes = std::tuple<int, int, int>;

// Order is min, max, smooth, matching the Sizes tuples in the expectations.
Sizes SizesOf(const CPenStyle& pen)
{
    return {pen.minSize, pen.maxSize, pen.smooth};
}

// Members are built in declaration order, so list exists before the matrix that points to it, and
// view before the editor; the observer registers with the shared observable for the fixture's
// lifetime.
class PenEditorTest : public ::testing::Test {
protected:
    CPenStyleList pens;
    UT_UndoRedoManager history;
    RecordingList list;
    PenSizeMatrixImp matrix{&list};
    RecordingEditorView view;
    CPenStyleEditorViewImp editor{&view};
    RecordingPenObserver observer;

    void SetUp() override
    {
        // The observable is a single shared instance, so the current pen is reset or one test's
        // edits would carry into the next.
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
        // The tests rely on five default presets, with preset 2 at sizes 3, 12, 2.
        pens.CreateDefaultPens();
        list.pens = &pens;
        matrix.SetPresets(&pens, &history);
        editor.SetPresets(&pens, &history);
        view.matrix = &matrix;
        view.imp = &editor;
        // Set directly rather than through SetSelection, so no "select" call is logged before the
        // test starts.
        list.selection = 2;
    }

    static CPenStyle& Current() { return GR_PenStyleObservable::Instance().currentPen; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < pens.GetCount(); ++i)
            names.push_back(pens.GetPen(i)->name.str());
        return names;
    }
};

}

// Renaming to the name a preset already has pushes no second step, so the undo count stays 1.
TEST_F(PenEditorTest, RenameAndItsUndoTouchOnlyTheNameAndTellNoObserver)
{
    const std::string old = pens.GetPen(2)->name.str();
    matrix.RenamePen(2, "Fine");
    EXPECT_EQ(pens.GetPen(2)->name.str(), "Fine");
    EXPECT_EQ(history.GetUndoTitle().str(), "Rename Pen");
    matrix.RenamePen(2, "Fine");
    EXPECT_EQ(history.GetUndoCount(), 1u);

    // The selection is moved away to show that undo reselects and redraws the renamed row.
    list.selection = 0;
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(pens.GetPen(2)->name.str(), old);
    EXPECT_EQ(list.selection, 2);
    EXPECT_EQ(list.calls.back(), "redraw 2");
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(pens.GetPen(2)->name.str(), "Fine");
    // Renames go through the list alone; no pen-style record reaches observers.
    EXPECT_TRUE(observer.records.empty());
}

// With preset place -1, the command writes only the current pen's sizes and keeps its name and
// colour, leaves preset 2 at 3, 12, 2 and clears the list selection.
TEST_F(PenEditorTest, SizesWithoutAPresetChangeOnlyTheCurrentPen)
{
    Current().name = "Mine";
    Current().colorId = 44;
    CPenStyle pen = Current();
    pen.minSize = 7;
    pen.maxSize = 30;
    pen.smooth = 5;
    PenStyleCommand command(pen, &pens, &matrix, &editor, PenStyleCommand::kSizes, -1, 1, 0, 0);
    ASSERT_TRUE(history.Execute(command, "Edit Pen"));
    EXPECT_EQ(SizesOf(Current()), Sizes(7, 30, 5));
    EXPECT_EQ(Current().name.str(), "Mine");
    EXPECT_EQ(Current().colorId, 44u);
    EXPECT_EQ(list.selection, -1);
    EXPECT_EQ(SizesOf(*pens.GetPen(2)), Sizes(3, 12, 2));
    ASSERT_EQ(observer.records.size(), 1u);
    // Record fields are kind, applyToSelection, inSeries, seriesEnd, extra.
    EXPECT_EQ(observer.records[0], std::make_tuple(0, 1, 1, 0, 1));

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(SizesOf(Current()), Sizes(3, 12, 2));
    EXPECT_EQ(SizesOf(*pens.GetPen(2)), Sizes(3, 12, 2));
    EXPECT_EQ(history.GetCostAccount(), UT_Command::kDefaultMemoryCost);
}

// NewPen copies the current pen's sizes into a preset appended at index 5 and selects it; undo
// removes it and the selection falls back to 4, and redo appends it again with the same name.
TEST_F(PenEditorTest, NewPenUndoRedoAppendsAgainAtTheEnd)
{
    Current().minSize = 4;
    Current().maxSize = 44;
    Current().smooth = 6;
    editor.NewPen();
    ASSERT_EQ(pens.GetCount(), 6u);
    EXPECT_EQ(history.GetUndoTitle().str(), "New Pen");
    EXPECT_EQ(SizesOf(*pens.GetPen(5)), Sizes(4, 44, 6));
    EXPECT_EQ(list.selection, 5);
    const std::string name = pens.GetPen(5)->name.str();

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(pens.GetCount(), 5u);
    EXPECT_EQ(list.selection, 4);
    ASSERT_TRUE(history.Redo());
    ASSERT_EQ(pens.GetCount(), 6u);
    EXPECT_EQ(pens.GetPen(5)->name.str(), name);
    EXPECT_EQ(SizesOf(*pens.GetPen(5)), Sizes(4, 44, 6));
}

TEST_F(PenEditorTest, DeletingTheSelectedOfTwoEqualPresetsRemovesThatOne)
{
    // A rename may give a preset another's name, making the two equal.
    pens.GetPen(3)->minSize = 3;
    // With sizes and name now matching preset 2, the two presets compare equal.
    pens.GetPen(3)->maxSize = 12;
    matrix.RenamePen(3, pens.GetPen(2)->name.c_str());
    pens.GetPen(2)->colorId = 1; // to tell them apart: colours are not compared
    pens.GetPen(3)->colorId = 2;
    // Pointer identity shows which of the equal presets survives each step.
    CPenStyle* first = pens.GetPen(2);

    list.selection = 3;
    // The selected copy at 3 is removed, not the first equal one at 2.
    editor.DeletePen(pens.GetPen(3));
    ASSERT_EQ(pens.GetCount(), 4u);
    EXPECT_EQ(pens.GetPen(2), first);
    EXPECT_EQ(pens.GetPen(2)->colorId, 1u);
    EXPECT_EQ(history.GetUndoTitle().str(), "Delete Pen");
    EXPECT_EQ(list.selection, 2);

    // Undo puts a preset back at 3 with extraValue 0 and reselects it.
    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(pens.GetCount(), 5u);
    EXPECT_EQ(pens.GetPen(2), first);
    EXPECT_EQ(pens.GetPen(3)->name, first->name);
    EXPECT_EQ(pens.GetPen(3)->extraValue, 0);
    EXPECT_EQ(list.selection, 3);

    // The last preset is never deleted.
    while (pens.GetCount() > 1)
        editor.DeletePen(pens.GetPen(0));
    // With one preset left, DeletePen leaves the count at 1.
    editor.DeletePen(pens.GetPen(0));
    EXPECT_EQ(pens.GetCount(), 1u);
}

// With place -1, kRemove searches for the first preset equal to the probe, removes it and returns
// the inverse command.
TEST_F(PenEditorTest, RemoveWithoutAPlaceTakesTheFirstEqualPreset)
{
    CPenStyle probe = *pens.GetPen(4);
    EditPenListCommand remove(probe, &pens, &matrix, &editor, EditPenListCommand::kRemove, -1, 0);
    auto inverse = remove.Execute();
    ASSERT_TRUE(inverse);
    EXPECT_EQ(remove.GetIndex(), 4);
    EXPECT_EQ(pens.GetCount(), 4u);
    // A second Execute finds no equal preset and returns nullptr; the PenStyleCommand with kind 7
    // below returns nullptr as well.
    EXPECT_EQ(remove.Execute(), nullptr); // nothing equal is left
    PenStyleCommand other(probe, &pens, &matrix, &editor, 7, 0, 0, 0, 0);
    EXPECT_EQ(other.Execute(), nullptr);
}

// While the fourth argument is true, CommitValues merges into the open step, so 28 calls give one
// "Edit Pen" step and records marked inSeries.
TEST_F(PenEditorTest, ASliderDragIsOneEditPenStep)
{
    list.selection = 2;
    view.SelectionChange(true);
    for (int max = 13; max <= 40; ++max)
        editor.CommitValues(max, 3, 2, true, false);
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoTitle().str(), "Edit Pen");
    EXPECT_EQ(Current().maxSize, 40);
    EXPECT_EQ(pens.GetPen(2)->maxSize, 40);
    EXPECT_EQ(std::get<2>(observer.records.back()), 1);

    // ReleaseCapture closes the series, so the next commit opens a second step.
    editor.ReleaseCapture(40);
    editor.CommitValues(50, 3, 2, true, false);
    EXPECT_EQ(history.GetUndoCount(), 2u);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Current().maxSize, 40);

    // Undoing the first step restores max 12 in both the current pen and preset 2, and reselects
    // preset 2.
    list.selection = 0;
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Current().maxSize, 12);
    EXPECT_EQ(pens.GetPen(2)->maxSize, 12);
    EXPECT_EQ(list.selection, 2);
}

// A kind 4 record with extra 0 switches to width-only mode; the view is told mode 1 with the
// current sizes 3, 12, 2.
TEST_F(PenEditorTest, WidthOnlyModeMakesNoStepsAndFullModeGivesThemBack)
{
    OB_PenStyleUpdateData widthOnly;
    widthOnly.kind = 4;
    widthOnly.extra = 0;
    GR_PenStyleObservable::Instance().Notify(widthOnly);
    EXPECT_EQ(view.calls.back(), "mode 1 3 12 2");
    EXPECT_FALSE(editor.IsFullMode());
    list.selection = -1;
    // In width-only mode commits push no undo steps but still set the current pen's width.
    editor.CommitValues(20, 3, 2, false, true);
    editor.ReleaseCapture(20);
    editor.CommitValues(25, 3, 2, true, false);
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(Current().maxSize, 25);
    // The mode change itself, then the typed width, marked one-shot.
    ASSERT_GE(observer.records.size(), 2u);
    EXPECT_EQ(observer.records[1], std::make_tuple(0, 1, 0, 1, 1));

    // Extra 1 restores full mode, arms a new undo step and reports the width of 25 set above; a
    // kind 2 record leaves mode 0 as the view's last call.
    OB_PenStyleUpdateData full = widthOnly;
    full.extra = 1;
    GR_PenStyleObservable::Instance().Notify(full);
    EXPECT_TRUE(editor.GetNewUndoStep());
    EXPECT_EQ(view.calls.back(), "mode 0 3 25 2");
    OB_PenStyleUpdateData colour;
    colour.kind = 2;
    GR_PenStyleObservable::Instance().Notify(colour);
    EXPECT_EQ(view.calls.back(), "mode 0 3 25 2");
}

// Names are compared without case and numbering starts at 2: a free name is kept, "brush" blocks
// "Brush", and "Soft 2" moves to the next number.
TEST_F(PenEditorTest, NewPenNamesTable)
{
    struct Case {
        std::vector<std::string> presets;
        std::string current, expected;
    };
    const std::vector<Case> cases = {
        {{"Ink", "Fine"}, "Brush", "Brush"},
        {{"brush", "Fine"}, "Brush", "Brush 2"},
        {{"Brush", "BRUSH 2"}, "Brush", "Brush 3"},
        {{"Pen 7", "Pen 2"}, "Pen 7", "Pen 3"},
        {{"Pen 7x"}, "Pen 7x", "Pen 2"},
        {{"Big brush"}, "Big brush", "Big brush 2"},
        {{"Soft 2"}, "Soft 2", "Soft 3"},
    };
    // The list is emptied for each case, so only that case's presets count as taken.
    for (const Case& c : cases) {
        while (pens.GetCount() > 0)
            pens.RemovePenAt(0);
        for (const std::string& name : c.presets)
            pens.AddPen(1, 2, 2, UT_String(name), pens.GetCount());
        EXPECT_EQ(editor.NewPenName(c.current), c.expected) << c.current;
    }
}

// Sizes clamp to 1..999 and smoothing to 0..10; for example, 1000 gives size 999 and smooth 10.
TEST(PenEditorValues, ClampsAndPushing)
{
    struct Case {
        int typed, size, smooth;
    };
    const Case cases[] = {{0, 1, 0}, {-5, 1, 0}, {1000, 999, 10}, {15, 15, 10}, {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPenStyleEditorViewImp::ClampSize(c.typed), c.size) << c.typed;
        EXPECT_EQ(CPenStyleEditorViewImp::ClampSmooth(c.typed), c.smooth) << c.typed;
    }
    int minSize = 50, maxSize = 12;
    // When the third argument is true, max is raised to min (50, 12 becomes 50, 50); when it is
    // false, min is lowered to max (50, 20 becomes 20, 20).
    CPenStyleEditorViewImp::KeepMinAtMostMax(minSize, maxSize, true);
    EXPECT_EQ(std::make_pair(minSize, maxSize), std::make_pair(50, 50));
    maxSize = 20;
    CPenStyleEditorViewImp::KeepMinAtMostMax(minSize, maxSize, false);
    EXPECT_EQ(std::make_pair(minSize, maxSize), std::make_pair(20, 20));
}
