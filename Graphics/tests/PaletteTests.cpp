/*
 * Tests palettes and the palette list: the default palette's colours and ids, flavours (each
 * colour keeps one version per flavour), reordering, copying with fresh ids, unique naming, the
 * colour id registry, recovery of colours with undo and redo, and saving and loading. Palettes are
 * made through a CM_PaletteList so that their colours can be looked up by id. The recovery
 * scenario installs CM_DocumentHooks that route the document to a local list and command history,
 * then restores the previous hooks at its end. An observer records each change the list announces,
 * so tests can check its kind and palette id.
 */
#include "support/ColorTestSupport.h"
#include "support/ProfileScope.h"

#include "Foundation/tests/support/FakeShell.h"

#include "Color/CM_Color.h"
#include "Color/CM_DocumentHooks.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Constructed at file scope, so it exists before any test in this file runs.
const GraphicsTypesRegistered typesForPaletteTests;

// Builds a solid colour with a single marker at position 0 holding rgba. The id (default -1) and
// keep values go to the constructor unchanged.
CM_Color* NewSolid(const char* name, CM_RGBA rgba, int32_t id = -1, int32_t keep = 0)
{
    auto* c = new CM_Color(name, CM_Color::kSolid, id, keep);
    c->AddMarker(CM_GradientData(0.0, rgba));
    return c;
}

// Colour names in palette order, so a whole order can be compared in one assertion.
std::vector<UT_String> Names(const CM_Palette& p)
{
    std::vector<UT_String> names;
    for (const CM_BaseColorObj* c : p.GetColors())
        names.push_back(c->GetName());
    return names;
}

// Keeps a copy of every notification in arrival order; tests read the count, kind and paletteId.
struct Recorder : CM_PaletteListObserverInterface {
    std::vector<CM_PaletteListData> records;
    void OnPaletteListChanged(const CM_PaletteListData& d) override { records.push_back(d); }
};

}

TEST(Palette, DefaultPaletteColours)
{
    CM_PaletteList list;
    CM_Palette* p = list.CreateDefaultPalette();
    // The nine cases below pick colours by 1-based number, so colour n is read at index n-1. Each
    // one's name is the localized base followed by that number, for example base + "73".
    ASSERT_EQ(p->GetColorCount(), 126u);
    EXPECT_EQ(p->GetName(), UT_String::Localized("IDS_DEFAULT_NAME"));
    EXPECT_EQ(p->GetFlavours()[0].name, UT_String::Localized("IDS_DEFAULT_NAME"));
    const UT_String base = UT_String::Localized("CUI_Color", "ColorUI");
    struct Case {
        int n;
        CM_RGBA rgba;
    } cases[] = {{1, CM_RGBA(0, 0, 0, 255)},       {2, CM_RGBA(117, 117, 117, 255)}, {18, CM_RGBA(255, 255, 255, 255)},
                 {19, CM_RGBA(100, 0, 0, 255)},    {73, CM_RGBA(0, 100, 100, 255)},  {126, CM_RGBA(255, 255, 0, 255)},
                 {37, CM_RGBA(0, 100, 0, 255)},    {55, CM_RGBA(0, 0, 100, 255)},    {91, CM_RGBA(100, 0, 100, 255)}};
    for (const Case& c : cases) {
        const CM_Color* color = p->GetColorAt(c.n - 1);
        // Each default colour is solid: two markers of the same colour, the second at position
        // 1.0.
        ASSERT_EQ(color->GetMarkers().size(), 2u);
        EXPECT_EQ(color->GetMarkers()[0].color, c.rgba) << c.n;
        EXPECT_EQ(color->GetMarkers()[1].color, c.rgba) << c.n;
        EXPECT_EQ(color->GetMarkers()[1].position, 1.0);
        EXPECT_EQ(color->GetName(), base + UT_String::Formatted("%d", c.n));
    }
    // The set holds 126 distinct ids only if no two colours share one, and every id must look up
    // to the very same object in the list.
    std::set<int64_t> ids;
    for (const CM_BaseColorObj* c : p->GetColors()) {
        ids.insert(c->GetId());
        EXPECT_EQ(list.FindColor(uint64_t(c->GetId())), c);
    }
    EXPECT_EQ(ids.size(), 126u);
}

TEST(Palette, FlavoursAddAndRemove)
{
    CM_PaletteList list;
    CM_Palette* p = list.AddPalette("P", "A");
    p->AddColor(NewSolid("x", CM_RGBA(1, 2, 3, 255)));
    p->AddColor(NewSolid("y", CM_RGBA(4, 5, 6, 255)));
    // Adding a flavour makes it current and gives each colour a second version copied from the
    // current one, so versions 0 and 1 start equal.
    p->AddFlavour("B");
    ASSERT_EQ(p->GetFlavours().size(), 2u);
    EXPECT_EQ(p->GetFlavours()[1].index, 1u);
    EXPECT_EQ(p->GetFlavours()[1].name, UT_String("B"));
    EXPECT_EQ(p->GetCurrentFlavour(), 1u);
    for (size_t i = 0; i < 2; ++i) {
        const CM_Color* c = p->GetColorAt(i);
        EXPECT_EQ(c->GetVersionCount(), 2u);
        EXPECT_EQ(c->GetCurrentVersionIndex(), 1u);
        EXPECT_EQ(c->GetVersion(0)[0].color, c->GetVersion(1)[0].color);
    }
    // RemoveFlavour returns how many flavours it removed. Removing the current flavour 1 makes
    // flavour 0 current and drops each colour's matching version.
    EXPECT_EQ(p->RemoveFlavour(1), 1);
    EXPECT_EQ(p->GetFlavours().size(), 1u);
    EXPECT_EQ(p->GetCurrentFlavour(), 0u);
    EXPECT_EQ(p->GetColorAt(0)->GetVersionCount(), 1u);

    // The only flavour stays: its colours would be left without a version.
    EXPECT_EQ(p->RemoveFlavour(0), 0);
    EXPECT_EQ(p->GetColorAt(0)->GetVersionCount(), 1u);

    // Three flavours, the first current: removing it shifts the others down.
    p->AddFlavour("B");
    // Only flavour B's version of colour 0 becomes (9,9,9). C copies it when added, and A keeps
    // its old value.
    p->GetColorAt(0)->GetCurrentVersion()[0].color = CM_RGBA(9, 9, 9, 255);
    p->AddFlavour("C");
    p->SetCurrentFlavour(0);
    // Removing A shifts B to index 0 and C to index 1. B becomes current, so GetColor reads B's
    // (9,9,9), which shows the versions shifted with the flavours.
    EXPECT_EQ(p->RemoveFlavour(0), 1);
    ASSERT_EQ(p->GetFlavours().size(), 2u);
    EXPECT_EQ(p->GetFlavours()[0].name, UT_String("B"));
    EXPECT_EQ(p->GetFlavours()[0].index, 0u);
    EXPECT_EQ(p->GetFlavours()[1].index, 1u);
    EXPECT_EQ(p->GetCurrentFlavour(), 0u);
    EXPECT_EQ(p->GetColorAt(0)->GetColor(), CM_RGBA(9, 9, 9, 255));
    EXPECT_TRUE(p->HasFlavourNamed("C"));
    EXPECT_FALSE(p->HasFlavourNamed("A"));
}

TEST(Palette, MoveColor)
{
    CM_PaletteList list;
    CM_Palette* p = list.AddPalette("P", "A");
    for (const char* n : {"A", "B", "C"})
        p->AddColor(NewSolid(n, CM_RGBA()));
    // The colour is taken out and reinserted at the target index: A moves from 0 to 2, giving B,
    // C, A, and moving it back restores A, B, C.
    p->MoveColor(0, 2);
    EXPECT_EQ(Names(*p), (std::vector<UT_String>{"B", "C", "A"}));
    p->MoveColor(2, 0);
    EXPECT_EQ(Names(*p), (std::vector<UT_String>{"A", "B", "C"}));
}

TEST(Palette, CopyGivesFreshIds)
{
    CM_PaletteList list;
    CM_Palette* source = list.CreateDefaultPalette();
    source->AddFlavour("Night");
    source->GetColorAt(3)->GetCurrentVersion()[0].color = CM_RGBA(1, 2, 3, 4);
    // The source has two flavours with the second current. The copy must keep that, along with
    // each colour's name and version values, while giving the palette and every colour a new id
    // that the list can find.
    CM_Palette* copy = list.AddPaletteCopy(*source);
    EXPECT_NE(copy->GetId(), source->GetId());
    // The copy's name is the localized copy format applied to the source name. It must contain the
    // source name and still differ from it.
    EXPECT_EQ(copy->GetName(), UT_String::LocalizedFormatted("IDS_COPIED_PALETTE_NAME", source->GetName().c_str()));
    EXPECT_NE(std::string(copy->GetName().c_str()).find(source->GetName().c_str()), std::string::npos);
    EXPECT_NE(copy->GetName(), source->GetName());
    EXPECT_EQ(copy->GetCurrentFlavour(), source->GetCurrentFlavour());
    ASSERT_EQ(copy->GetColorCount(), source->GetColorCount());
    for (size_t i = 0; i < copy->GetColorCount(); ++i) {
        const CM_Color* a = source->GetColorAt(i);
        const CM_Color* b = copy->GetColorAt(i);
        EXPECT_NE(a->GetId(), b->GetId());
        EXPECT_EQ(a->GetName(), b->GetName());
        ASSERT_EQ(b->GetVersionCount(), 2u);
        EXPECT_EQ(b->GetCurrentVersionIndex(), 1u);
        EXPECT_EQ(a->GetVersion(1)[0].color, b->GetVersion(1)[0].color);
        EXPECT_EQ(list.FindColor(uint64_t(b->GetId())), b);
    }
}

TEST(Palette, UniqueNames)
{
    CM_PaletteList list;
    // A free name comes back unchanged. Otherwise " n" is appended with the lowest free n from 2,
    // so "N 2" is taken next and "N 3" after it.
    EXPECT_EQ(list.MakeUniquePaletteName("N"), UT_String("N"));
    list.AddPalette("N", "f");
    EXPECT_EQ(list.MakeUniquePaletteName("N"), UT_String("N 2"));
    list.AddPalette("N 2", "f");
    EXPECT_EQ(list.MakeUniquePaletteName("N"), UT_String("N 3"));
    list.AddPalette("N 7", "f");
    // A trailing space and number count as a suffix, so "N 7" has base "N", and the lowest free
    // suffix is 3. "N x" has no numeric suffix and gets " 2", while "M " gives "M 2" without a
    // doubled space.
    EXPECT_EQ(list.MakeUniquePaletteName("N 7"), UT_String("N 3"));
    list.AddPalette("N x", "f");
    EXPECT_EQ(list.MakeUniquePaletteName("N x"), UT_String("N x 2"));
    list.AddPalette("M ", "f");
    EXPECT_EQ(list.MakeUniquePaletteName("M "), UT_String("M 2"));
}

TEST(PaletteRegistry, DuplicateIdsDoNotUnregisterTheRegisteredColour)
{
    CM_PaletteList list;
    CM_Palette* p = list.AddPalette("P", "A");
    CM_Color* real = NewSolid("real", CM_RGBA(1, 1, 1, 255), 77, 1);
    p->AddColor(real);
    // Both colours carry id 77. The registry keeps the first, and removing the duplicate at index
    // 1 must leave 77 pointing at it.
    p->AddColor(NewSolid("dup", CM_RGBA(2, 2, 2, 255), 77, 1));
    EXPECT_EQ(list.FindColor(77), real);
    p->RemoveColorAt(1);
    EXPECT_EQ(list.FindColor(77), real);

    // Loaded colours that carry the fixed ids must not take the fixed colours out.
    const CM_Color* noColor = list.FindColor(CM_PaletteList::kDefaultColorId);
    const CM_Color* eraser = list.FindColor(1);
    ASSERT_TRUE(noColor && eraser);
    EXPECT_EQ(noColor->GetName(), UT_String("NoColor"));
    EXPECT_EQ(noColor->GetColor(), CM_RGBA(255, 0, 0, 255));
    EXPECT_EQ(eraser->GetColor(), CM_RGBA(255, 255, 255, 255));
    // These colours reuse the fixed ids. Removing their whole palette must leave the fixed colours
    // registered.
    p->AddColor(NewSolid("fake none", CM_RGBA(), -1, 1));
    p->AddColor(NewSolid("fake eraser", CM_RGBA(), 1, 1));
    list.RemovePalette(p->GetId());
    EXPECT_EQ(list.FindColor(CM_PaletteList::kDefaultColorId), noColor);
    EXPECT_EQ(list.FindColor(1), eraser);
    // FindColorObject falls back to NoColor for an unknown id, while FindColor returns null for an
    // id it lacks (see the recovery test).
    EXPECT_EQ(list.FindColorObject(123456), noColor);
}

TEST(PaletteList, AutomaticRecoveryProfileValue)
{
    struct Case {
        std::optional<PlistValue> value;
        int32_t expected;
    } cases[] = {{PlistValue(0), 0}, {PlistValue(1), 1}, {PlistValue(2), 0}, {std::nullopt, 1}};
    for (const Case& c : cases) {
        // The case's stored value is in effect for the lifetime of this scope, which covers the
        // list built and queried below.
        ProfileScope profile(c.value);
        EXPECT_EQ(CM_PaletteList().GetAutoRecovery(), c.expected);
    }
}

TEST(PaletteList, RecoveryScenario)
{
    // No stored value, so recovery is on.
    ProfileScope profile(std::nullopt);
    FakeAnimationSet document;
    CM_PaletteList list;
    UT_UndoRedoManager history;
    CM_DocumentHooks hooks;
    // The document resolves to this list and this history, so the recovery's undo entry is
    // recorded here.
    hooks.paletteList = [&](CAnimationSetObj*) { return &list; };
    hooks.commandHistory = [&](CAnimationSetObj*) { return &history; };
    CM_DocumentHooks previous = CM_InstallDocumentHooks(hooks);
    Recorder recorder;
    list.AddObserver(&recorder);

    CM_Palette* main = list.CreateDefaultPalette();
    main->AddFlavour("Night");
    // This colour is already in the list, so its copy in the map is not recovered. It stays in the
    // map for the test to delete.
    const int64_t known = main->GetColorAt(0)->GetId();

    CM_ColorMap map;
    CM_Color* knownCopy = NewSolid("known", CM_RGBA(), int32_t(0), 0);
    knownCopy->SetId(known);
    map[known] = knownCopy;
    CM_Color* lost = NewSolid("lost", CM_RGBA(5, 6, 7, 255), 500, 1);
    // The lost colour gets a second version, made current and set to (8,8,8). The recovered
    // palette has one flavour, so only that current version must survive.
    lost->DuplicateCurrentVersion();
    lost->SetCurrentVersion(1);
    lost->GetCurrentVersion()[0].color = CM_RGBA(8, 8, 8, 255);
    map[500] = lost;
    // A drawing stores a copy of "NoColor" for a colour deleted before it was written.
    CM_Color* deleted = NewSolid("NoColor", CM_RGBA(255, 0, 0, 255), -1, 1);
    // The map key 400 becomes the recovered colour's id, and the colour is renamed to the
    // localized deleted-colour name.
    map[400] = deleted;

    // Recovered colours leave the map and belong to the list from here on. Only the known colour's
    // entry remains.
    list.RecoverColors(map);

    ASSERT_EQ(list.GetPaletteCount(), 2u);
    // Recovery appends a new palette after the main one, holding the colours in id order, 400
    // before 500.
    CM_Palette* recovered = list.GetPalette(1);
    EXPECT_EQ(recovered, list.GetRecoveredPalette());
    EXPECT_EQ(recovered->GetName(), UT_String::Localized("IDS_RECOVERED_NAME"));
    ASSERT_EQ(recovered->GetFlavours().size(), 1u);
    EXPECT_EQ(recovered->GetFlavours()[0].name, UT_String::Localized("IDS_DEFAULT_NAME"));
    ASSERT_EQ(recovered->GetColorCount(), 2u);
    EXPECT_EQ(recovered->GetColorAt(0)->GetId(), 400);
    EXPECT_EQ(recovered->GetColorAt(0)->GetName(), UT_String::Localized("IDS_DELETED_COLOR_NAME"));
    EXPECT_EQ(recovered->GetColorAt(0)->GetColor(), CM_RGBA(255, 0, 0, 255));
    EXPECT_EQ(recovered->GetColorAt(1)->GetId(), 500);
    EXPECT_EQ(recovered->GetColorAt(1)->GetVersionCount(), 1u);
    EXPECT_EQ(recovered->GetColorAt(1)->GetColor(), CM_RGBA(8, 8, 8, 255));
    EXPECT_EQ(list.FindColor(400), recovered->GetColorAt(0));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second, knownCopy);
    delete knownCopy;
    // The recovery is one undo step titled "Color Recovery" and one announcement of kind 0 for the
    // new palette.
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoTitle(), UT_String("Color Recovery"));
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].kind, 0u);
    EXPECT_EQ(recorder.records[0].paletteId, recovered->GetId());

    // The recovered palette gains a flavour; a later recovered colour arrives
    // with one version and must get one per flavour.
    recovered->AddFlavour("Second");
    CM_ColorMap more;
    more[600] = NewSolid("later", CM_RGBA(3, 3, 3, 255), 600, 1);
    // The second recovery reuses the recovered palette. The new colour becomes its third and gets
    // one version per flavour, with the second current and both holding (3,3,3).
    list.RecoverColors(more);
    EXPECT_TRUE(more.empty());
    ASSERT_EQ(recovered->GetColorCount(), 3u);
    const CM_Color* later = recovered->GetColorAt(2);
    EXPECT_EQ(later->GetVersionCount(), 2u);
    EXPECT_EQ(later->GetCurrentVersionIndex(), 1u);
    EXPECT_EQ(later->GetColor(), CM_RGBA(3, 3, 3, 255));

    // Undo takes the colours out; the emptied palette goes (kind 2).
    const int64_t recoveredId = recovered->GetId();
    // Each RecoverColors call is its own undo step, so two undos are needed. After the second one
    // the palette is empty, is removed and is announced with kind 2.
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(recorder.records.back().kind, 2u);
    EXPECT_EQ(recorder.records.back().paletteId, recoveredId);
    EXPECT_EQ(list.FindColor(400), nullptr);
    // Redo puts them back into a new palette of recovered colours.
    ASSERT_TRUE(history.Redo());
    ASSERT_EQ(list.GetPaletteCount(), 2u);
    EXPECT_NE(list.GetPalette(1)->GetId(), recoveredId);
    EXPECT_EQ(list.GetPalette(1)->GetColorCount(), 2u);
    ASSERT_NE(list.FindColor(400), nullptr);
    EXPECT_EQ(list.FindColor(400)->GetName(), UT_String::Localized("IDS_DELETED_COLOR_NAME"));

    // Detaches the observer and reinstalls the hooks that were active before this test.
    list.RemoveObserver(&recorder);
    CM_InstallDocumentHooks(previous);
}

TEST(PaletteList, RecoveryOffOrOtherListRecordsNothing)
{
    // With recovery off, no palette is made, and the colour stays in the map for the caller to
    // delete.
    ProfileScope profile(PlistValue(0));
    CM_PaletteList off;
    CM_ColorMap map{{900, NewSolid("x", CM_RGBA(), 900, 1)}};
    off.RecoverColors(map);
    EXPECT_EQ(off.GetPaletteCount(), 0u);
    ASSERT_EQ(map.size(), 1u);
    delete map.begin()->second;

    // With recovery on, this list takes the colour into a new palette and announces one change.
    ProfileScope on(std::nullopt);
    CM_PaletteList notCurrent;
    Recorder recorder;
    notCurrent.AddObserver(&recorder);
    CM_ColorMap map2{{901, NewSolid("y", CM_RGBA(), 901, 1)}};
    notCurrent.RecoverColors(map2);
    EXPECT_TRUE(map2.empty());
    EXPECT_EQ(recorder.records.size(), 1u);
    // Once the recovered palette is erased directly, a later recovery makes a new palette instead
    // of adding to the erased one.
    notCurrent.ErasePaletteAt(0);
    CM_ColorMap map3{{902, NewSolid("z", CM_RGBA(), 902, 1)}};
    notCurrent.RecoverColors(map3);
    EXPECT_EQ(notCurrent.GetPaletteCount(), 1u);
    EXPECT_EQ(notCurrent.GetPalette(0)->GetColorAt(0)->GetId(), 902);
}

TEST(PaletteList, SaveLoadRoundTripAndVersion25)
{
    CM_PaletteList list;
    CM_Palette* p = list.CreateDefaultPalette();
    p->AddFlavour("Night");
    CM_Palette* q = list.AddPalette("Second", "Only");
    q->AddColor(NewSolid("g", CM_RGBA(1, 2, 3, 255)));
    // Asking for the recovered palette creates it as the third palette, so it is saved with the
    // other two.
    list.GetRecoveredPalette();

    const std::vector<uint8_t> bytes = BodyBytes(list);
    CM_PaletteList loaded;
    LoadBody(loaded, bytes);
    // The loaded list must write back exactly the bytes it was loaded from.
    EXPECT_EQ(BodyBytes(loaded), bytes);
    ASSERT_EQ(loaded.GetPaletteCount(), 3u);
    EXPECT_EQ(loaded.GetPalette(0)->GetId(), p->GetId());
    EXPECT_EQ(loaded.GetPalette(0)->GetCurrentFlavour(), 1u);
    const CM_Color* g = loaded.GetPalette(1)->GetColorAt(0);
    EXPECT_EQ(loaded.FindColor(uint64_t(g->GetId())), g);
    EXPECT_EQ(loaded.FindColor(1)->GetName(), UT_String("EraserColor"));
    // The palette of recovered colours is not remembered across a load.
    EXPECT_NE(loaded.GetRecoveredPalette(), loaded.GetPalette(2));
    EXPECT_EQ(loaded.GetPaletteCount(), 4u);

    // Version 25: a count and palettes tagged with their persistent names
    // (their colours too).
    auto named = [](const CM_Palette& palette, ByteWriter& out) {
        out.Str("CM_Palette").Str(palette.GetName().c_str()).U64(uint64_t(palette.GetId()));
        out.U32(palette.GetCurrentFlavour()).U32(uint32_t(palette.GetFlavours().size()));
        for (const CM_PaletteFlavour& f : palette.GetFlavours())
            out.U32(f.index).Str(f.name.c_str());
        out.U32(uint32_t(palette.GetColorCount()));
        for (const CM_BaseColorObj* c : palette.GetColors()) {
            out.Str("CM_Color");
            const std::vector<uint8_t> body = BodyBytes(*c);
            out.bytes.insert(out.bytes.end(), body.begin(), body.end());
        }
    };
    ByteWriter old;
    old.U32(2);
    named(*p, old);
    named(*q, old);
    // Loading this version 25 archive must give palettes whose bodies, written in the current
    // format, equal the originals.
    auto archive = ArchiveOver(old.bytes, 25);
    CM_PaletteList fromOld;
    fromOld.Load(*archive);
    ASSERT_EQ(fromOld.GetPaletteCount(), 2u);
    EXPECT_EQ(fromOld.GetPalette(1)->GetName(), UT_String("Second"));
    EXPECT_EQ(BodyBytes(*fromOld.GetPalette(0)), BodyBytes(*p));
    EXPECT_EQ(fromOld.GetPalette(0)->GetColorCount(), 126u);
}
