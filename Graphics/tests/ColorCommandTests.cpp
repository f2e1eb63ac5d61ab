/*
 * Tests the undo commands for colours, palettes and flavours. Each test makes an edit directly on
 * a palette list, builds the command meant to reverse it, and checks that running that command,
 * and each command it returns, swaps the list's serialized state back and forth byte for byte. The
 * fixture builds a default palette with a second flavour "Night" whose colour 1 differs, and a
 * second palette holding one linear gradient colour. It wires in a fake view whose removals reach
 * the list and whose notifications are logged as strings, plus an observer that logs each change
 * kind. Other tests check refusals that leave the state untouched, memory cost figures and the
 * stored body of a colour-recovery command.
 */
#include "support/ColorTestSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorCommands.h"
#include "ColorCommands/CUI_ColorViewImp.h"
#include "ColorCommands/CUI_PaletteCommands.h"
#include "ColorCommands/CUI_RecoverColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const GraphicsTypesRegistered typesForColorCommandTests;

// The panel's view as far as the commands use it: removal goes to the palette.
struct FakeView : CUI_ColorViewImp {
    // Must point at the fixture's list before any command calls RemoveColor; the constructor sets
    // it first.
    CM_PaletteList* list = nullptr;
    std::vector<std::string> calls;

    void RemoveColor(int64_t paletteId, int64_t colorId) override
    {
        calls.push_back("remove");
        // The removal really happens on the palette, so undoing an add changes the bytes; the
        // palette id is not checked, so it must name an existing palette.
        list->FindPalette(paletteId)->RemoveColor(colorId);
    }
    void OnColorAdded(int64_t, int64_t) override { calls.push_back("added"); }
    void OnColorEdited(int64_t, int64_t) override { calls.push_back("edited"); }
    void OnColorRenamed(int64_t, int64_t) override { calls.push_back("renamed"); }
    // The index is part of the entry so tests can tell different moves apart.
    void OnColorMoved(int index, int64_t) override { calls.push_back("moved " + std::to_string(index)); }
    void OnPaletteReplaced(int64_t, int phase) override { calls.push_back("replaced " + std::to_string(phase)); }
    void OnPaletteRenamed(int64_t) override { calls.push_back("palette renamed"); }
    void OnFlavourSelected(int64_t) override { calls.push_back("flavour"); }
    void OnPaletteTinted(int64_t) override { calls.push_back("tinted"); }
    // Always false, so no command is ever blocked by a name clash in these tests.
    bool PaletteNameExists(const char*) const override { return false; }
    bool FlavourNameExists(const char*) const override { return false; }
};

// Keeps each list change kind in arrival order; tests compare against kinds 1 and 2.
struct Recorder : CM_PaletteListObserverInterface {
    std::vector<uint32_t> kinds;
    void OnPaletteListChanged(const CM_PaletteListData& d) override { kinds.push_back(d.kind); }
};

class ColorCommands : public ::testing::Test {
protected:
    ColorCommands()
    {
        view.list = &list;
        palette = list.CreateDefaultPalette();
        palette->AddFlavour("Night");
        // The expectations on GetVersion(1) show that AddFlavour left "Night" current, so this
        // colour change lands in flavour 1 only; flavour 0 is then made current again.
        palette->GetColorAt(1)->GetCurrentVersion()[0].color = CM_RGBA(1, 2, 3, 255);
        palette->SetCurrentFlavour(0);
        other = list.AddPalette("Other", "Plain");
        auto* c = new CM_Color("grad", CM_Color::kLinear, -1, 0);
        c->AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
        c->AddMarker(CM_GradientData(1.0, CM_RGBA(9, 9, 9, 255)));
        other->AddColor(c);
        // Added last, so none of the setup changes are recorded; RemovingTheOnlyFlavourIsRefused
        // relies on the log starting empty.
        list.AddObserver(&recorder);
    }
    // Detaches the observer before the members are destroyed, so the list never keeps a pointer to
    // a dead recorder.
    ~ColorCommands() override { list.RemoveObserver(&recorder); }

    // Compares the whole list, every palette, flavour and colour, rather than the single object an
    // edit touched.
    std::vector<uint8_t> State() const { return BodyBytes(list); }
    int64_t Pid() const { return palette->GetId(); }
    int64_t ColorId(size_t i) const { return palette->GetColorAt(i)->GetId(); }

    // Makes an edit the way the view does (which hands back the command that
    // undoes it), then checks undo restores the state byte for byte and redo
    // brings the edit back.
    void ExpectUndoRedo(const std::function<std::unique_ptr<UT_Command>()>& edit)
    {
        const std::vector<uint8_t> before = State();
        std::unique_ptr<UT_Command> undo = edit();
        const std::vector<uint8_t> edited = State();
        // Guards against an edit that changed nothing, which would make the undo check pass
        // vacuously.
        ASSERT_NE(edited, before);
        // Executing a command applies it and hands back its inverse, so undo yields redo and redo
        // yields undo again.
        std::unique_ptr<UT_Command> redo = undo->Execute();
        ASSERT_TRUE(redo);
        EXPECT_EQ(State(), before);
        std::unique_ptr<UT_Command> undoAgain = redo->Execute();
        ASSERT_TRUE(undoAgain);
        EXPECT_EQ(State(), edited);
        // A third run checks the chain keeps alternating; its returned command is not needed.
        undoAgain->Execute();
        EXPECT_EQ(State(), before);
    }

    CM_PaletteList list;
    CM_Palette* palette = nullptr;
    CM_Palette* other = nullptr;
    FakeView view;
    Recorder recorder;
};

}

TEST_F(ColorCommands, AddAndRemoveColour)
{
    // Adding a colour: the view adds it and records a removal.
    ExpectUndoRedo([&] {
        auto* c = new CM_Color("new", CM_Color::kSolid, -1, 0);
        c->AddMarker(CM_GradientData(0.0, CM_RGBA(4, 4, 4, 255)));
        // Inserts at index 3 and registers the colour, so the returned command can find it again
        // by its id.
        palette->InsertColor(c, 3);
        return std::make_unique<CUI_RemoveColorCommand>(&list, Pid(), &view, 1, c->GetId());
    });
    // Deleting a colour: snapshot first, with every flavour version.
    ExpectUndoRedo([&] {
        // The snapshot is taken before the removal, since the copy must still hold both flavour
        // versions to restore them.
        auto undo = std::make_unique<CUI_AddColorCommand>(&list, Pid(), &view, 1, *palette->GetColorAt(1));
        EXPECT_EQ(undo->GetIndex(), 1);
        palette->RemoveColorAt(1);
        return undo;
    });
    // After the final undo, the restored colour at index 1 keeps its "Night" version and is
    // findable by id through the list.
    const int64_t id = ColorId(1);
    EXPECT_EQ(palette->GetColorAt(1)->GetVersion(1)[0].color, CM_RGBA(1, 2, 3, 255));
    EXPECT_EQ(list.FindColor(uint64_t(id)), palette->GetColorAt(1));
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "remove"), view.calls.end());
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "added"), view.calls.end());
}

TEST_F(ColorCommands, EditTouchesOnlyTheCurrentFlavour)
{
    ExpectUndoRedo([&] {
        CM_Color* c = palette->GetColorAt(1);
        // The command copies the colour before the gradient type, the current-flavour marker and
        // the name all change.
        auto undo = std::make_unique<CUI_EditColorCommand>(&list, Pid(), &view, 1, *c);
        c->SetGradientType(CM_Color::kRadial);
        c->GetCurrentVersion()[0].color = CM_RGBA(50, 60, 70, 255);
        c->SetName("edited");
        return undo;
    });
    // Flavour 1's version keeps (1,2,3) because only the current flavour 0 was edited and then
    // restored.
    EXPECT_EQ(palette->GetColorAt(1)->GetVersion(1)[0].color, CM_RGBA(1, 2, 3, 255));
}

TEST_F(ColorCommands, RenameAndMoveColours)
{
    ExpectUndoRedo([&] {
        // The command is built before the rename so it can capture the old name by colour id.
        auto undo = std::make_unique<CUI_RenameColorCommand>(&list, Pid(), &view, 1, ColorId(2));
        palette->GetColorAt(2)->SetName("renamed");
        return undo;
    });
    // Ids are taken before any move, because ExpectUndoRedo ends in the undone state with the
    // original order.
    const int64_t a = ColorId(0), b = ColorId(1), c = ColorId(2);
    ExpectUndoRedo([&] {
        palette->MoveColor(0, 2);
        return std::make_unique<CUI_DragColorCommand>(&list, Pid(), &view, 1, 0, 2);
    });
    EXPECT_EQ(ColorId(0), a);
    // Repeats the move to show its effect: moving index 0 to 2 turns the order a, b, c into b, c,
    // a.
    palette->MoveColor(0, 2);
    EXPECT_EQ(ColorId(0), b);
    EXPECT_EQ(ColorId(1), c);
    EXPECT_EQ(ColorId(2), a);
}

TEST_F(ColorCommands, UnregisteredColourLeavesNoColorAlone)
{
    // The list's default colour, named "NoColor", stands as the object that a failed lookup must
    // not hit.
    const CM_Color* noColor = list.FindColor(CM_PaletteList::kDefaultColorId);
    const std::vector<uint8_t> noColorBefore = BodyBytes(*noColor);
    // The id 424242 is registered nowhere, so both commands below have nothing to act on.
    auto rename = std::make_unique<CUI_RenameColorCommand>(&list, Pid(), &view, 1, 424242);
    CM_Color stranger("stranger", CM_Color::kLinear, 424242, 1);
    auto edit = std::make_unique<CUI_EditColorCommand>(&list, Pid(), &view, 1, stranger);
    // Both refuse by returning no inverse, and neither writes onto the default colour in place of
    // the missing one.
    EXPECT_EQ(rename->Execute(), nullptr);
    EXPECT_EQ(edit->Execute(), nullptr);
    EXPECT_EQ(BodyBytes(*noColor), noColorBefore);
    EXPECT_EQ(noColor->GetName(), UT_String("NoColor"));
}

TEST_F(ColorCommands, PalettesAddRemoveRename)
{
    ExpectUndoRedo([&] {
        CM_Palette* added = list.AddPalette("Added", "F");
        // With a last argument of 0 this command removes the whole palette; FlavourCommands uses 1
        // to remove a flavour.
        return std::make_unique<CUI_RemovePaletteCommand>(&list, added->GetId(), &view, 1, 0);
    });
    const int64_t otherId = other->GetId();
    ExpectUndoRedo([&] {
        // Snapshots "Other" by id before it is taken out of the list.
        auto undo = std::make_unique<CUI_AddPaletteCommand>(&list, otherId, &view, 1);
        list.RemovePalette(otherId);
        return undo;
    });
    // Undo puts the palette back at its old index 1, not at the end of the list.
    EXPECT_EQ(list.FindPaletteIndex(otherId), 1u);
    ExpectUndoRedo([&] {
        auto undo = std::make_unique<CUI_RenamePaletteCommand>(&list, Pid(), &view, 1);
        palette->SetName("Renamed");
        return undo;
    });
    // The add command refuses to put in a palette that is already there.
    CUI_AddPaletteCommand again(&list, Pid(), &view, 1);
    // Executing an add for a palette that is still present must change nothing.
    const std::vector<uint8_t> before = State();
    again.Execute();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(recorder.kinds.back(), 1u);
}

TEST_F(ColorCommands, FlavourCommands)
{
    // Removing a flavour; the restoring clone does not notify. It replaces
    // the palette object, so look it up again afterwards.
    const int64_t pid = Pid();
    // Selects "Night" so that the removal below takes the second flavour.
    palette->SetCurrentFlavour(1);
    ExpectUndoRedo([&] {
        auto undo = std::make_unique<CUI_ClonePaletteCommand>(&list, pid, &view, 1);
        palette->RemoveFlavour(palette->GetCurrentFlavour());
        return undo;
    });
    // The undo replaced the palette object, so the old pointer is stale and must be looked up
    // again.
    palette = list.FindPalette(pid);
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->GetFlavours().size(), 2u);

    ExpectUndoRedo([&] {
        auto undo = std::make_unique<CUI_RenameFlavourCommand>(&list, Pid(), &view, 1);
        palette->SetFlavourName("Dusk");
        return undo;
    });
    ExpectUndoRedo([&] {
        auto undo = std::make_unique<CUI_TypeChangePaletteCommand>(&list, Pid(), &view, 1);
        palette->SetCurrentFlavour(0);
        return undo;
    });
    ExpectUndoRedo([&] {
        auto undo = std::make_unique<CUI_TintPaletteCommand>(&list, Pid(), &view, 1, *palette);
        for (size_t i = 0; i < palette->GetColorCount(); ++i)
            palette->GetColorAt(i)->GetCurrentVersion()[0].color.r ^= 0x55;
        return undo;
    });

    recorder.kinds.clear();
    // The last argument of 1 makes this remove the current flavour rather than the palette.
    CUI_RemovePaletteCommand removeFlavour(&list, Pid(), &view, 1, 1);
    auto clone = removeFlavour.Execute();
    ASSERT_TRUE(clone);
    // The removal notifies exactly once with kind 2; the clone that undoes it adds nothing to the
    // log.
    EXPECT_EQ(recorder.kinds, (std::vector<uint32_t>{2}));
    clone->Execute();
    EXPECT_EQ(recorder.kinds, (std::vector<uint32_t>{2}));
    EXPECT_EQ(list.FindPalette(pid)->GetFlavours().size(), 2u);
}

TEST_F(ColorCommands, RemovingTheOnlyFlavourIsRefused)
{
    const std::vector<uint8_t> before = State();
    // "Other" has only its "Plain" flavour, so the removal is refused with no inverse, no change
    // and no notification.
    CUI_RemovePaletteCommand command(&list, other->GetId(), &view, 1, 1);
    EXPECT_EQ(command.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(recorder.kinds.empty());
}

// A snapshot costs the length of its memory file plus 32; the file's length
// runs ahead of the bytes written by at most one growth step (1024).
void ExpectSnapshotCost(uint32_t cost, size_t snapshotBytes)
{
    // For example, a snapshot of 200 bytes must cost between 232 and 1256.
    EXPECT_GE(cost, snapshotBytes + 32);
    EXPECT_LE(cost, snapshotBytes + 32 + 1024);
}

TEST_F(ColorCommands, MemoryCosts)
{
    CUI_RenameColorCommand rename(&list, Pid(), &view, 1, ColorId(0));
    // Rename and drag commands hold no snapshot and report a fixed 500.
    EXPECT_EQ(rename.GetMemoryCost(), 500u);
    CUI_DragColorCommand drag(&list, Pid(), &view, 1, 0, 1);
    EXPECT_EQ(drag.GetMemoryCost(), 500u);
    CUI_AddColorCommand add(&list, Pid(), &view, 1, *palette->GetColorAt(0));
    ExpectSnapshotCost(add.GetMemoryCost(), TaggedBytes(*palette->GetColorAt(0)).size());
    CUI_TintPaletteCommand tint(&list, Pid(), &view, 1, *palette);
    ExpectSnapshotCost(tint.GetMemoryCost(), TaggedBytes(*palette).size());
    CUI_RemoveColorCommand remove(&list, Pid(), &view, 1, ColorId(0));
    // The colour-removal command reports only the bare 32.
    EXPECT_EQ(remove.GetMemoryCost(), 32u);
}

TEST_F(ColorCommands, RecoverColorsStoredBody)
{
    std::vector<CM_BaseColorObj*> colors{palette->GetColorAt(0), palette->GetColorAt(1)};
    CUI_RecoverColors command(&list, Pid(), 1, colors, CUI_RecoverColors::kTakeOut);
    ByteWriter expected;
    // The body is a u32 count of colours followed by each colour's tagged bytes.
    expected.U32(2);
    for (CM_BaseColorObj* c : colors) {
        const std::vector<uint8_t> tagged = TaggedBytes(*c);
        expected.bytes.insert(expected.bytes.end(), tagged.begin(), tagged.end());
    }
    EXPECT_EQ(BodyBytes(command), expected.bytes);
    ExpectSnapshotCost(command.GetMemoryCost(), expected.bytes.size() + 2);

    CUI_RecoverColors loaded;
    // Loading that body into an empty command and saving it again gives back the same bytes.
    LoadBody(loaded, expected.bytes);
    EXPECT_EQ(BodyBytes(loaded), expected.bytes);
}
