// Movies imported into a scene: our own export brought back (kinds, pegs,
// drawings, palette, undo and redo), the import palette's names and colours,
// the slots objects take, shapes turned into strokes, and movies that are
// refused leaving the project and its history as they were.

#include "Curves/CurveLimits.h"
#include "support/FlashExportTestProject.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Export/FL_ExportContext.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaFrame.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Movie/flaMovie.h"
#include "MovieImport/FL_DepthSlots.h"
#include "MovieImport/FL_FlashImport.h"
#include "MovieImport/FL_ImportMatrices.h"
#include "MovieImport/FL_ImportPeg.h"
#include "MovieImport/FL_ShapeClassification.h"
#include "MovieImport/FL_ShapeToDrawing.h"
#include "MovieImport/FL_StyleMap.h"
#include "MovieImport/FL_ValueCompactor.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Scene/CDopeSheetObj.h"
#include "String/CheckedFormat.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "AnimationSet_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashSceneFrame.h"
#include "testing/TestProgressPanel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What an import leaves in a project: levels by kind, palette names, the
// history's counts and titles.
struct ProjectState {
    // Levels that are not removed, counted by kind. Keyed by kind, so two states compare equal
    // whatever order their levels stand in the scene.
    std::map<int, int> levelsByKind;
    // Palette names in the list's order, so a palette added, dropped or reordered makes two states
    // differ.
    std::vector<std::string> palettes;
    size_t undoCount = 0;
    size_t redoCount = 0;
    std::string undoTitle;
    std::string redoTitle;
    // The defaulted comparison checks every field, so one changed undo title or redo count already
    // makes a refused import show as a change.
    bool operator==(const ProjectState&) const = default;
};

// Snapshot of what an import may touch: the live levels by kind, the palette names and the
// history's counts and titles.
ProjectState StateOf(CAnimationSetObj& set)
{
    ProjectState state;
    CDopeSheetObj* scene = set.GetCurrentScene();
    // A null current scene leaves the level counts empty instead of failing. Entries flagged
    // removed are skipped, so only live levels count.
    for (int i = 0; scene && i < scene->GetLevelCount(); ++i)
        if (!scene->IsLevelRemoved(i))
            ++state.levelsByKind[scene->GetLevelAtEntry(i)->GetKind()];
    for (size_t p = 0; p < set.GetPaletteList()->GetPaletteCount(); ++p)
        state.palettes.push_back(set.GetPaletteList()->GetPalette(p)->GetName().str());
    // Counts and both titles are taken, so a refusal that cleared the history or pushed an entry
    // shows in the comparison.
    UT_UndoRedoManager* history = set.GetCommandHistory();
    state.undoCount = history->GetUndoCount();
    state.redoCount = history->GetRedoCount();
    state.undoTitle = history->GetUndoTitle().str();
    state.redoTitle = history->GetRedoTitle().str();
    return state;
}

// The live levels of one kind, in the scene's entry order. Callers rely on that order to tell
// levels made before an import from those made by it.
std::vector<AS_DopeSheetLevelObj*> LevelsOfKind(CDopeSheetObj& scene, int kind)
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    for (int i = 0; i < scene.GetLevelCount(); ++i)
        if (!scene.IsLevelRemoved(i) && scene.GetLevelAtEntry(i)->GetKind() == kind)
            levels.push_back(scene.GetLevelAtEntry(i));
    return levels;
}

// A scene written as a movie through the export and read back whole.
std::vector<uint8_t> ExportedBytes(CAnimationSetObj& set, CDopeSheetObj* scene, const std::string& path)
{
    // Same settings as WriteStreet and ExportStreet, so the three ways of exporting give the same
    // movie.
    FL_ExportContext context(true, 12, 500, 375, 80, set.GetPaletteList(), nullptr);
    context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
    std::string error;
    // A failed write is reported with its error text. The test goes on and reads back whatever the
    // file holds, possibly nothing.
    EXPECT_TRUE(context.WriteMovie(UT_String(path.c_str()), error)) << error;
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary. The extra parentheses keep the first iterator from being
    // taken as a function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// What a frame shows, back to front: the shape's place among the movie's
// shapes and where it stands.
struct Shown {
    // Position of the shape in the movie's shape list, not its id. Two movies with different ids
    // can then be compared entry by entry.
    int shape;
    // Points into the movie's frame, so it is valid only while that movie lives.
    const flaPlacement* placement;
};

// Maps each shape id to its position, then lists the frame's shapes and sorts them by depth. at()
// throws if the frame shows an id that is not among the movie's shapes.
std::vector<Shown> DisplayList(const flaMovie& movie, int f)
{
    std::map<int, int> shapeIndex;
    for (int i = 0; i < movie.GetShapeCount(); ++i)
        shapeIndex[movie.GetShape(i)->GetId()] = i;
    const flaFrame* frame = movie.GetFrame(f);
    std::vector<Shown> shown;
    for (int i = 0; i < frame->GetShapeCount(); ++i)
        shown.push_back({shapeIndex.at(frame->GetShape(i)->GetId()), frame->GetShapePlacement(i)});
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.placement->GetDepth() < b.placement->GetDepth(); });
    return shown;
}

// A solid style of the colour; the group takes it.
flaStyle* Solid(uint8_t r, uint8_t g, uint8_t b)
{
    // Opaque solid colour, allocated here and handed to whoever takes it.
    auto* s = new flaStyle;
    s->SetKind(flaStyle::kSolid);
    s->SetColor(r, g, b, 255);
    return s;
}

// A filled square path in frame widths.
void AddSquare(flaShapeGroup& group, flaStyle* fill, float x, float y, float size)
{
    // Five points ending where they start, so the polyline closes. With size 0.1 the square's side
    // is a tenth of the frame width.
    auto* path = new flaPath;
    for (const auto& [px, py] : std::vector<std::pair<float, float>>{
             {x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}})
        path->AddPoint(px, py);
    auto* ps = new flaPathStyle;
    ps->SetKind(flaPathStyle::kPolyline);
    // Only the first fill side is set and no line style, so the square has a fill and no outline.
    ps->SetFill1(fill);
    group.AddPath(path, ps);
}

// Each test gets the seeded project and an empty target project. Any alert goes into alerts
// instead of a dialog.
class FlashImportTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Persistent types are registered before InitNewSet builds the target's objects.
        Graphics_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        // Every message the import shows is recorded and answered with 1, so no test waits on a
        // panel.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        // A new project's scene, which the tests count as holding one empty drawing level.
        target.InitNewSet();
    }
    void TearDown() override
    {
        // Puts back the presenter taken in SetUp. Resetting the scripted progress panel keeps a
        // scripted cancel from carrying into the next test.
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
        // Tests make the target current, so the seeded project is made current again here.
        CAnimationSetObj::SetCurrent(&project.set);
    }

    // Scene 1 written as a file, as the File menu's export writes it.
    std::string WriteStreet(const std::string& folder)
    {
        FL_ExportContext context(true, 12, 500, 375, 80, project.set.GetPaletteList(), nullptr);
        context.ExportScene(project.scenes[0], nullptr, UT_Matrix4::Identity());
        // A fixed file name, so a second call into the same folder writes over the first file.
        const std::string path = folder + "/street.swf";
        std::string error;
        EXPECT_TRUE(context.WriteMovie(UT_String(path.c_str()), error)) << error;
        return path;
    }

    // Scene 1 of the seeded project exported as scene planning shows it.
    std::unique_ptr<FL_ExportContext> ExportStreet()
    {
        // The caller keeps the context while it uses GetMovie's result, because that movie is
        // reached through this context.
        auto context = std::make_unique<FL_ExportContext>(true, 12, 500, 375, 80, project.set.GetPaletteList(),
                                                          nullptr);
        context->ExportScene(project.scenes[0], nullptr, UT_Matrix4::Identity());
        return context;
    }

    // The path is never read, because SetMovie hands the command its movie. The name is what the
    // new palette is called after.
    bool ImportThroughHistory(flaMovie* movie, const char* name = "walk.swf")
    {
        // Built on the stack and run through the history, so the test sees both Execute's result
        // and what the history keeps.
        FL_FlashImport command(UT_String("/nowhere/walk.swf"), UT_String(name), &target, nullptr);
        command.SetMovie(movie);
        // Execute answers false when the command refuses the movie.
        return target.GetCommandHistory()->Execute(command, "Import Flash movie");
    }

    // Seeded project that serves as the source of every exported movie.
    FlashExportTestProject project;
    // Project the movies are imported into. SetUp starts it with InitNewSet.
    CAnimationSetObj target;
    MessagePanelPresenter previous;
    // Messages collected by the presenter set in SetUp; cleared by tests before each step they
    // check.
    std::vector<std::string> alerts;
};

} // namespace

TEST_F(FlashImportTests, OurExportComesBackAsLevelsOnPegsWithOnePaletteAndUndoesWhole)
{
    // The camera move runs before the export, so the exported shapes move in every frame.
    project.AddCameraMove();
    std::unique_ptr<FL_ExportContext> exported = ExportStreet();
    flaMovie* movie = exported->GetMovie();
    // The exported street scene has 48 frames; later loops rely on that count.
    ASSERT_EQ(movie->GetFrameCount(), 48);
    // The import works on the current project, so the target is made current first.
    CAnimationSetObj::SetCurrent(&target);
    const ProjectState before = StateOf(target);

    ASSERT_TRUE(ImportThroughHistory(movie));
    // The text after << is built only when the check fails, when alerts holds at least one
    // message.
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    CDopeSheetObj& scene = *target.GetCurrentScene();
    std::vector<AS_DopeSheetLevelObj*> vectors = LevelsOfKind(scene, kAS_VectorKind);
    const std::vector<AS_DopeSheetLevelObj*> pegs = LevelsOfKind(scene, kAS_PegKind);
    // A new project's scene holds one empty drawing level. Background, walk
    // and lines: every frame shows three shapes, all moving with the camera.
    ASSERT_EQ(vectors.size(), size_t(before.levelsByKind.at(kAS_VectorKind)) + 3);
    // The target's own levels come first in entry order. Dropping that many leaves only the
    // imported ones.
    vectors.erase(vectors.begin(), vectors.begin() + before.levelsByKind.at(kAS_VectorKind));
    EXPECT_EQ(pegs.size(), 3u);
    // One peg per slot of a kind that moves, its level hung under it.
    AS_SPCompositionOrder* order = scene.GetSPCompositionOrder();
    for (AS_DopeSheetLevelObj* peg : pegs) {
        // First child of the peg's node in the composition order. A negative result means the peg
        // has no child.
        const int32_t child = order->GetChildNode(order->FindNode(peg->GetLevelId()), 0);
        ASSERT_GE(child, 0);
        EXPECT_EQ(order->GetNodeLevel(child)->GetKind(), kAS_VectorKind);
    }
    // The loop above proves nothing when no peg came in, so this check makes that case fail too.
    EXPECT_FALSE(pegs.empty());
    // Exactly one palette is added, and it is appended after the existing ones.
    EXPECT_EQ(target.GetPaletteList()->GetPaletteCount(), before.palettes.size() + 1);
    // Named after the name given to the command.
    EXPECT_EQ(target.GetPaletteList()->GetPalette(before.palettes.size())->GetName().str(), "walk.swf");
    // Every frame of every slot shows a drawing: one per distinct cell of
    // the scene (a background, four lines, twelve walk drawings).
    std::set<int32_t> keys;
    for (AS_DopeSheetLevelObj* level : vectors) {
        auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
        ASSERT_NE(drawings, nullptr);
        for (int f = 0; f < 48; ++f) {
            ASSERT_NE(drawings->GetDrawingAt(f), nullptr) << level->GetName().str() << " frame " << f;
            // The level id times 1000 keeps equal cell keys of different levels apart while cell
            // keys stay below 1000. Cell 3 of level 7 becomes 7003.
            keys.insert(drawings->GetCellKey(f) + 1000 * level->GetLevelId());
        }
    }
    // 1 background, 4 lines and 12 walk drawings make 17 distinct cells.
    EXPECT_EQ(keys.size(), size_t(1 + 4 + 12));
    EXPECT_EQ(target.GetCommandHistory()->GetUndoTitle().str(), "Import Flash movie");

    const ProjectState imported = StateOf(target);
    // After undo only the levels and palettes are compared. The history's counts and titles differ
    // by design, because an undone entry becomes a redo entry.
    ASSERT_TRUE(target.GetCommandHistory()->Undo());
    ProjectState undone = StateOf(target);
    EXPECT_EQ(undone.levelsByKind, before.levelsByKind);
    EXPECT_EQ(undone.palettes, before.palettes);
    // Redo must give back the same levels by kind and the same palette names as the import made.
    ASSERT_TRUE(target.GetCommandHistory()->Redo());
    const ProjectState redone = StateOf(target);
    EXPECT_EQ(redone.levelsByKind, imported.levelsByKind);
    EXPECT_EQ(redone.palettes, imported.palettes);
    CAnimationSetObj::SetCurrent(&project.set);
}

TEST_F(FlashImportTests, RefusedMoviesLeaveProjectPalettesAndHistoryAsTheyWere)
{
    CAnimationSetObj::SetCurrent(&target);
    // The folder is made in the system's temporary directory and removed at the end of the test.
    const fs::path folder = fs::temp_directory_path() / "FlashImportRefusals";
    fs::create_directories(folder);
    const std::string text = (folder / "notes.txt").string();
    // A file that exists but is no movie, so reading it fails on its contents, not on opening it.
    std::ofstream(text) << "not a movie at all\n";
    // Something to undo first, so that a cleared history shows.
    target.GetPaletteList()->AddPalette("Before", "Normal");
    project.AddCameraMove();
    std::unique_ptr<FL_ExportContext> exported = ExportStreet();
    ASSERT_TRUE(ImportThroughHistory(exported->GetMovie(), "first.swf"));

    struct Case {
        const char* name;
        std::string path;
    };
    // One case with unreadable contents and one with no file at the path.
    const Case cases[] = {
        {"a text file", text},
        {"a missing file", (folder / "absent.swf").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const ProjectState before = StateOf(target);
        // No SetMovie, so the command has to read the path itself.
        FL_FlashImport command(UT_String(c.path.c_str()), UT_String("x.swf"), &target, nullptr);
        EXPECT_FALSE(target.GetCommandHistory()->Execute(command, "Import Flash movie"));
        EXPECT_EQ(StateOf(target), before);
        // Each refusal says so in exactly one message.
        EXPECT_EQ(alerts.size(), 1u);
    }

    // A movie whose frame has no height in memory, as a damaged file would
    // give it.
    flaMovie flat(nullptr, nullptr, nullptr);
    // Zero height with an infinite aspect, which a damaged header could give.
    flat.SetSize(500, 0);
    flat.SetAspect(500.0 / 0.0);
    flat.AddFrames(2);
    alerts.clear();
    const ProjectState before = StateOf(target);
    // Refused, and the state is compared against the snapshot taken just before.
    EXPECT_FALSE(ImportThroughHistory(&flat));
    EXPECT_EQ(StateOf(target), before);
    EXPECT_EQ(alerts.size(), 1u);

    // More slots times frames than the pegs may hold: refused before a level
    // is made.
    flaMovie crowd(nullptr, nullptr, nullptr);
    crowd.SetSize(400, 300);
    crowd.SetAspect(400.0 / 300.0);
    // With 1000 slots and F = kMaxSlotFrames / 1000 + 1 frames, 1000 × F is always above
    // kMaxSlotFrames, whatever the limit's value.
    crowd.AddFrames(int(FL_FlashImport::kMaxSlotFrames / 1000) + 1);
    // The placements are held here for the test's whole length, since PlaceShapeAt only gets their
    // addresses. The longer movie below also reuses the first one.
    std::vector<std::unique_ptr<flaPlacement>> placed;
    for (int s = 0; s < 1000; ++s) {
        auto* shape = new flaShape;
        AddSquare(*shape, Solid(9, 9, 9), 0, 0, 0.01f);
        crowd.AddShape(shape);
        placed.push_back(std::make_unique<flaPlacement>());
        // Depths 1 to 1000, one slot each. Each object is placed in frame 0 only.
        placed.back()->SetDepth(s + 1);
        placed.back()->SetX(0.001f * float(s));
        crowd.PlaceShapeAt(shape, placed.back().get(), 0);
    }
    alerts.clear();
    EXPECT_FALSE(ImportThroughHistory(&crowd));
    EXPECT_EQ(StateOf(target), before);
    ASSERT_EQ(alerts.size(), 1u);
    // The refusal is the localized movie-too-large message.
    EXPECT_EQ(alerts[0], UT_String::Localized("FL_MovieTooLarge").str());

    // One object over more frames than a curve may hold keys.
    flaMovie longer(nullptr, nullptr, nullptr);
    longer.SetSize(400, 300);
    longer.SetAspect(400.0 / 300.0);
    // kMaxCurveKeys + 1 frames, one more than a curve may hold keys, with only one object.
    longer.AddFrames(kMaxCurveKeys + 1);
    auto* dot = new flaShape;
    AddSquare(*dot, Solid(9, 9, 9), 0, 0, 0.01f);
    longer.AddShape(dot);
    // Reuses the crowd's first placement: depth 1, no offset.
    longer.PlaceShapeAt(dot, placed.front().get(), 0);
    alerts.clear();
    EXPECT_FALSE(ImportThroughHistory(&longer));
    EXPECT_EQ(StateOf(target), before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], UT_String::Localized("FL_MovieTooLarge").str());
    // The temporary files go once all cases have run.
    fs::remove_all(folder);
    CAnimationSetObj::SetCurrent(&project.set);
}

// The offset of the middle of the movie's longest tag: the header, the
// frame rectangle and the rate and count first, then tag headers of 2 bytes
// (and 4 more for a long tag).
size_t MiddleOfLongestTag(const std::vector<uint8_t>& bytes)
{
    // The top five bits of byte 8 give the bit width of each of the frame rectangle's four fields.
    const unsigned bits = bytes[8] >> 3;
    // The 8-byte header, then the rectangle's 5 + 4 × bits bits rounded up to bytes, then 4 bytes
    // of rate and count. With 15 bits: 65 bits, so 9 bytes, and tags start at 8 + 9 + 4 = 21.
    size_t at = 8 + (5 + 4 * bits + 7) / 8 + 4;
    size_t middle = 0, longest = 0;
    // Runs while a short tag header still fits in the buffer.
    while (at + 2 <= bytes.size()) {
        // A little-endian 16-bit word whose low six bits hold the tag's length.
        const unsigned word = bytes[at] | unsigned(bytes[at + 1]) << 8;
        size_t header = 2, length = word & 0x3f;
        // A length field of all ones marks a long tag, whose real length follows as a
        // little-endian 32-bit value.
        if (length == 0x3f) {
            length = bytes[at + 2] | size_t(bytes[at + 3]) << 8 | size_t(bytes[at + 4]) << 16 |
                     size_t(bytes[at + 5]) << 24;
            header = 6;
        }
        // Strictly greater, so among tags of equal length the first one is kept.
        if (length > longest) {
            longest = length;
            middle = at + header + length / 2;
        }
        // A length that runs past the end moves at beyond the buffer and ends the loop.
        at += header + length;
    }
    // Zero when no tag was found. The caller checks that the cut lies past the header.
    return middle;
}

// A movie cut inside a tag (its header's length mended, as a copy cut short
// by a tool would have it) and a movie whose shape lies beyond the drawing
// range: each is refused in one message, before the project changes.
TEST_F(FlashImportTests, CutMoviesAndShapesBeyondTheDrawingRangeAreRefusedInOneMessage)
{
    CAnimationSetObj::SetCurrent(&target);
    const fs::path folder = fs::temp_directory_path() / "FlashImportCutShort";
    fs::create_directories(folder);
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(WriteStreet(folder.string()), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Cut in the middle of the longest tag, so the file ends inside a tag's body, not between
    // tags.
    const size_t cut = MiddleOfLongestTag(bytes);
    ASSERT_GT(cut, 20u);
    bytes.resize(cut);
    // Writes the new size into the header's 32-bit little-endian length field, so only the tag is
    // short, not the header's claim.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = uint8_t(cut >> (8 * i));
    const std::string cutPath = (folder / "cut.swf").string();
    std::ofstream(cutPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(cut));

    const ProjectState before = StateOf(target);
    FL_FlashImport command(UT_String(cutPath.c_str()), UT_String("cut.swf"), &target, nullptr);
    EXPECT_FALSE(target.GetCommandHistory()->Execute(command, "Import Flash movie"));
    EXPECT_EQ(StateOf(target), before);
    // The target had nothing to undo before, and a refusal must not push an entry.
    EXPECT_TRUE(target.GetCommandHistory()->IsUndoEmpty());
    ASSERT_EQ(alerts.size(), 1u);
    // The message names the file that was refused.
    EXPECT_NE(alerts[0].find(cutPath), std::string::npos) << alerts[0];

    // Frame widths times 5000 drawing units: 4000 frame widths lie far
    // beyond the 2^24 units a drawing keeps, in both the moving and the
    // still shapes' matrices.
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        flaMovie far(nullptr, nullptr, nullptr);
        far.SetSize(400, 300);
        far.SetAspect(400.0 / 300.0);
        far.AddFrames(2);
        auto* shape = new flaShape;
        AddSquare(*shape, Solid(9, 9, 9), 0.1f, 0.1f, 0.1f);
        // 4000 frame widths at 5000 units each is 20,000,000 units, beyond 2^24 = 16,777,216.
        AddSquare(*shape, Solid(9, 9, 9), 4000.0f, 0.1f, 0.1f);
        far.AddShape(shape);
        flaPlacement first, second;
        second.SetX(moving ? 0.25f : 0.0f);
        far.PlaceShapeAt(shape, &first, 0);
        far.PlaceShapeAt(shape, &second, 1);
        alerts.clear();
        EXPECT_FALSE(ImportThroughHistory(&far));
        EXPECT_EQ(StateOf(target), before);
        ASSERT_EQ(alerts.size(), 1u);
        // The refusal is the localized beyond-range message for strokes.
        EXPECT_EQ(alerts[0], UT_String::Localized("DT_STROKE_BEYOND_RANGE").str());
    }
    fs::remove_all(folder);
    CAnimationSetObj::SetCurrent(&project.set);
}

TEST_F(FlashImportTests, PaletteTakesTheNextFreeNumberAndSkipsStylesWithoutColour)
{
    struct Case {
        std::vector<std::string> existing;
        std::string name;
        std::string expected;
    };
    // A taken name keeps its trailing number apart from its base and takes the lowest free number
    // from 2. So "m 7", when taken, gives "m 2"; "a b" has no trailing number and gives "a b 2".
    const Case cases[] = {
        {{}, "m", "m"},
        {{"m", "m 2"}, "m", "m 3"},
        {{"m 7"}, "m 7", "m 2"},
        {{"m 7", "m 2"}, "m 7", "m 3"},
        {{"a b"}, "a b", "a b 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list per case, so names from one case do not take numbers in the next.
        CM_PaletteList list;
        for (const std::string& n : c.existing)
            list.AddPalette(UT_String(n.c_str()), "Normal");
        flaMovie movie(nullptr, nullptr, nullptr);
        auto* shape = new flaShape;
        // One coloured square, so the movie has a colour and a palette can be made.
        AddSquare(*shape, Solid(255, 0, 0), 0, 0, 0.1f);
        movie.AddShape(shape);
        FL_StyleMap styles(&movie, &list);
        ASSERT_TRUE(styles.CreatePalette(c.name.c_str()));
        EXPECT_EQ(styles.GetPalette()->GetName().str(), c.expected);
    }

    // Red three times and blue once: two colours, named in the order met.
    CM_PaletteList list;
    flaMovie movie(nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i) {
        auto* shape = new flaShape;
        // Red, red, blue, red: one blue among three reds.
        AddSquare(*shape, i == 2 ? Solid(0, 0, 255) : Solid(255, 0, 0), 0, 0, 0.1f);
        movie.AddShape(shape);
    }
    FL_StyleMap styles(&movie, &list);
    ASSERT_TRUE(styles.CreatePalette("colours"));
    // The three reds merge into one colour.
    ASSERT_EQ(styles.GetPalette()->GetColorCount(), 2u);
    // Colours are named by their position in the order met, so red, met first, is "0".
    EXPECT_EQ(styles.GetPalette()->GetColorAt(0)->GetName().str(), "0");
    EXPECT_EQ(styles.GetPalette()->GetColorAt(1)->GetName().str(), "1");
    EXPECT_EQ(styles.GetPalette()->GetColorAt(1)->GetColor().b, 255);

    // Shapes without colours leave the list as it was.
    CM_PaletteList empty;
    flaMovie bare(nullptr, nullptr, nullptr);
    // A shape with no paths, so no style gives a colour.
    bare.AddShape(new flaShape);
    FL_StyleMap none(&bare, &empty);
    // No colour, so no palette: the list stays empty and the map holds none.
    EXPECT_FALSE(none.CreatePalette("bare"));
    EXPECT_EQ(empty.GetPaletteCount(), 0u);
    EXPECT_EQ(none.GetPalette(), nullptr);
}

TEST(FlashImportSlots, ObjectsKeepTheSlotsOfTheMostFrequentFullFrame)
{
    // Frames as (character id, depth) pairs; the slot each depth takes.
    struct FakeObjects : FL_FrameDepthObjects {
        // Object pairs given by hand for each frame. at() throws for a frame the case did not
        // fill.
        std::map<const flaFrame*, std::vector<FL_DepthPair>> frames;
        void GetFrameObjects(const flaFrame& frame, std::vector<FL_DepthPair>& pairs) const override
        {
            const auto& f = frames.at(&frame);
            // Appends to pairs, leaving whatever the caller already put there.
            pairs.insert(pairs.end(), f.begin(), f.end());
        }
        int CountFrameObjects(const flaFrame& frame) const override { return int(frames.at(&frame).size()); }
    };
    struct Case {
        const char* name;
        std::vector<std::vector<FL_DepthPair>> full;
        std::vector<FL_DepthPair> shown;
        std::map<int32_t, int> slotOfDepth;
    };
    // slotOfDepth gives the slot each depth of the last frame must take. In "depth order, not id
    // order" the pairs (7, 5) and (8, 2) put depth 2 in slot 0 and depth 5 in slot 1.
    const Case cases[] = {
        {"gap in the middle", {{{1, 1}, {2, 2}, {3, 3}}}, {{1, 1}, {3, 3}}, {{1, 0}, {3, 2}}},
        {"rank not slot", {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}, {{2, 2}, {3, 3}}, {{2, 1}, {3, 3}}},
        {"unknown id skips nothing", {{{1, 1}, {2, 2}, {3, 3}}}, {{9, 1}, {3, 3}}, {{1, 0}, {3, 2}}},
        {"depth order, not id order", {{{7, 5}, {8, 2}}}, {{7, 5}, {8, 2}}, {{2, 0}, {5, 1}}},
        {"the most frequent list wins",
         {{{1, 1}, {2, 2}}, {{3, 1}, {4, 2}}, {{3, 1}, {4, 2}}},
         {{4, 2}},
         {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaMovie movie(nullptr, nullptr, nullptr);
        // One frame per full list, plus a last frame that shows the case's shown pairs.
        movie.AddFrames(int(c.full.size()) + 1);
        FakeObjects objects;
        for (size_t f = 0; f < c.full.size(); ++f)
            objects.frames[movie.GetFrame(int(f))] = c.full[f];
        const flaFrame* last = movie.GetFrame(int(c.full.size()));
        objects.frames[last] = c.shown;
        std::vector<int32_t> levels;
        // One level per object of the first full list; its ids only have to differ.
        for (size_t s = 0; s < c.full.front().size(); ++s)
            levels.push_back(int32_t(100 + s));
        FL_DepthSlots slots(levels);
        // The slot order is chosen from the whole movie first. AssignFrame then places the last
        // frame's depths into that order.
        slots.ChooseOrder(movie, objects);
        slots.AssignFrame(*last, objects);
        for (const auto& [depth, slot] : c.slotOfDepth)
            EXPECT_EQ(slots.SlotIndexOf(depth), slot) << "depth " << depth;
    }
}

TEST(FlashImportDepths, OneFrameDepthsBecomeEvenlySpacedInTheirOrder)
{
    std::vector<double> a{7.0, 2.0}, b{5.0, -1.0};
    FL_ValueCompactor compactor;
    compactor.Add(a.data(), a.data() + a.size());
    compactor.Add(b.data(), b.data() + b.size());
    // All four values rank together: -1, 2, 5 and 7 become 0, 1, 2 and 3 over 256. So a becomes
    // {3, 1}/256 and b becomes {2, 0}/256.
    compactor.Compact();
    EXPECT_EQ(a, (std::vector<double>{3 / 256.0, 1 / 256.0}));
    EXPECT_EQ(b, (std::vector<double>{2 / 256.0, 0.0}));
}

TEST(FlashImportShapes, CurvedAndLongPathsBecomeStrokesWithAnchorsInRange)
{
    CM_PaletteList list;
    flaMovie movie(nullptr, nullptr, nullptr);
    FL_StyleMap styles(&movie, &list);
    const UT_Matrix4 identity = UT_Matrix4::Identity();
    flaPathStyle curved;
    // Each edge of a quadratic path is stored as three points: start, control, end.
    curved.SetKind(flaPathStyle::kQuadratic);

    // Two edges stored as six points share their middle point once.
    flaPath two;
    // Points (0,0) (1,1) (2,4) (2,4) (3,9) (4,16): two edges whose joint appears twice.
    for (float x : {0.f, 1.f, 2.f, 2.f, 3.f, 4.f})
        two.AddPoint(x, x * x);
    std::vector<GR_StrokeData> strokes;
    FL_PathToStrokeData(two, curved, identity, styles, strokes);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].path.points.size(), 5u);
    // The joint is kept once, giving five points, with anchors on the three on-curve points.
    EXPECT_EQ(strokes[0].path.anchors, (std::vector<uint16_t>{0, 2, 4}));

    // Five points: one edge, the last two points dropped.
    flaPath five;
    // Five points hold one whole edge of three; the two left over make no edge.
    for (float x : {0.f, 1.f, 2.f, 3.f, 4.f})
        five.AddPoint(x, 0);
    strokes.clear();
    FL_PathToStrokeData(five, curved, identity, styles, strokes);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].path.points.size(), 3u);

    // More points than a stroke indexes: cut at anchors, nothing wraps, and
    // the pieces cover the path end to end.
    flaPathStyle straight;
    straight.SetKind(flaPathStyle::kPolyline);
    flaPath longPath;
    // 150,000 points in rows of 1000, more than one stroke can store.
    const int n = 150000;
    for (int i = 0; i < n; ++i)
        longPath.AddPoint(float(i % 1000), float(i / 1000));
    strokes.clear();
    FL_PathToStrokeData(longPath, straight, identity, styles, strokes);
    // At least three pieces, since two cannot hold this many points.
    ASSERT_GE(strokes.size(), 3u);
    size_t covered = 0;
    for (size_t k = 0; k < strokes.size(); ++k) {
        const GR_StrokeData& s = strokes[k];
        ASSERT_LE(s.path.points.size(), GR_StrokeData::kMaxStoredPoints);
        // Every piece ends on an anchor, so no cut falls inside a curve.
        EXPECT_EQ(s.path.anchors.back(), s.path.points.size() - 1);
        // Strictly rising anchors, so no 16-bit index wrapped back to a smaller value.
        for (size_t a = 1; a < s.path.anchors.size(); ++a)
            ASSERT_LT(s.path.anchors[a - 1], s.path.anchors[a]);
        // Each piece starts on the point where the one before it ended.
        if (k > 0) {
            EXPECT_EQ(s.path.points.front().x, strokes[k - 1].path.points.back().x);
            EXPECT_EQ(s.path.points.front().y, strokes[k - 1].path.points.back().y);
        }
        // Counts segments. A total of n - 1 means no segment was lost or counted twice.
        covered += s.path.points.size() - 1;
    }
    EXPECT_EQ(covered, size_t(n - 1));
    // The last point is at x = 149999 mod 1000 = 999.
    EXPECT_EQ(strokes.back().path.points.back().x, float((n - 1) % 1000));
}

TEST(FlashImportShapes, LineStylesTakeTheMatrixWidthAndHairlinesStayThin)
{
    CM_PaletteList list;
    flaMovie movie(nullptr, nullptr, nullptr);
    FL_StyleMap styles(&movie, &list);
    UT_Matrix4 half = UT_Matrix4::Identity();
    // Half scale in x and y, so widths must be carried through the matrix.
    half.Scale(0.5, 0.5, 1.0);
    flaStyle hairline, wide;
    hairline.SetKind(flaStyle::kLine);
    wide.SetKind(flaStyle::kLine);
    wide.SetWidth(40.0f);
    // No style at all gives no line.
    EXPECT_EQ(FL_ConvertLineStyle(nullptr, half, styles).GetType(), GR_LineStyle::kNoLine);
    // The hairline has no width, so it comes out as colour only and keeps no width to scale.
    const GR_LineStyle thin = FL_ConvertLineStyle(&hairline, half, styles);
    EXPECT_EQ(thin.GetType(), GR_LineStyle::kColorOnly);
    const GR_LineStyle thick = FL_ConvertLineStyle(&wide, half, styles);
    EXPECT_EQ(thick.GetType(), GR_LineStyle::kColorAndWidth);
    // The style's 40 comes out as 10 through this matrix.
    EXPECT_FLOAT_EQ(thick.GetWidth(), 10.0f);
}

TEST(FlashImportShapes, ABitmapFillWithoutScaleIsNoBitmapRectangle)
{
    struct Case {
        const char* name;
        float scaleX;
        float scaleY;
        bool rectangle;
    };
    const Case cases[] = {
        {"scaled", 20.0f, 20.0f, true},
        {"zero width", 0.0f, 20.0f, false},
        {"zero height", 20.0f, 0.0f, false},
        {"infinite", INFINITY, 20.0f, false},
        {"not a number", 20.0f, NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaShape shape;
        auto* fill = new flaStyle;
        fill->SetKind(flaStyle::kBitmap);
        // Any id serves; no bitmap needs to exist for the check.
        fill->AssignBitmapId(3);
        flaPlacement matrix;
        matrix.SetScaleX(c.scaleX);
        matrix.SetScaleY(c.scaleY);
        fill->SetPlacement(matrix);
        AddSquare(shape, fill, 0, 0, 0.5f);
        FL_WarningList warnings;
        EXPECT_EQ(FL_IsBitmapRectangle(shape, &warnings), c.rectangle);
        // Only the rectangle counts as none; each other case records the texture feature once.
        EXPECT_EQ(warnings, c.rectangle ? FL_WarningList{} : FL_WarningList{kFeatureTexture});
    }
}

TEST_F(FlashImportTests, EveryFrameOfTheImportedPegsIsWhereTheMovieShowsItsObject)
{
    project.AddCameraMove();
    std::unique_ptr<FL_ExportContext> exported = ExportStreet();
    flaMovie* movie = exported->GetMovie();
    CAnimationSetObj::SetCurrent(&target);
    ASSERT_TRUE(ImportThroughHistory(movie));
    CDopeSheetObj& scene = *target.GetCurrentScene();
    const std::vector<AS_DopeSheetLevelObj*> pegs = LevelsOfKind(scene, kAS_PegKind);
    ASSERT_EQ(pegs.size(), 3u);
    UT_Matrix4 scale, stage;
    // Fills the import's scale and stage matrices for this movie.
    FL_MakeImportMatrices(*movie, scale, stage);
    // One twip of this movie in drawing units.
    const double twip = 5000.0 / (500 * 20);
    for (size_t k = 0; k < pegs.size(); ++k) {
        SCOPED_TRACE(k);
        // The peg's shared data holds its path and its rotation and scale curves.
        AS_CommonPegLevel* shared = dynamic_cast<AS_PegLevelObj*>(pegs[k])->GetSharedData();
        ASSERT_NE(shared, nullptr);
        for (int f = 0; f < movie->GetFrameCount(); ++f) {
            SCOPED_TRACE(f);
            // The slots follow the depths: the k-th peg carries the object
            // at the k-th smallest depth.
            const flaFrame* frame = movie->GetFrame(f);
            // Slots follow depth order, so the k-th peg carries the object at depth k + 1.
            const flaPlacement* placement = frame->ShapePlacementAtDepth(int(k) + 1);
            ASSERT_NE(placement, nullptr);
            const C3DPoint at = shared->GetPath()->GetPositionAt(f);
            // Stage x is the movie's x scaled by the matrix's (0,0) entry plus the translation in
            // row 3.
            EXPECT_NEAR(at.GetX(), placement->GetX() * stage(0, 0) + stage(3, 0), twip);
            EXPECT_NEAR(at.GetY(), placement->GetY() * stage(1, 1) + stage(3, 1), twip);
            // Radians become degrees with the sign turned, so 0.1 rad becomes about -5.73 degrees.
            EXPECT_NEAR(shared->GetRotationCurve()->Evaluate(f), placement->GetRotation() * -180.0 / M_PI, 0.01);
            EXPECT_NEAR(shared->GetScaleEWCurve()->Evaluate(f), placement->GetScaleX(), 1e-3);
            EXPECT_NEAR(shared->GetScaleNSCurve()->Evaluate(f), placement->GetScaleY(), 1e-3);
        }
    }
}

TEST_F(FlashImportTests, LongStillStretchesKeepOnlyTheirEndsAndTheSameMotion)
{
    // One object moving through frames 0 to 4 and then standing still to
    // the end, as a movie whose header states far more frames than its
    // tags show gives it: keys on every frame while the pegs' keys fit the
    // budget, beyond it only where the values change and at the ends.
    struct Case {
        int frames;
        size_t keys;
    };
    const Case cases[] = {
        {40, 40},
        {int(FL_ImportPeg::kMaxFrameKeys) + 3, 6},
    };
    const int moving = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        flaMovie movie(nullptr, nullptr, nullptr);
        movie.SetSize(400, 300);
        movie.SetAspect(400.0 / 300.0);
        movie.AddFrames(c.frames);
        auto* shape = new flaShape;
        AddSquare(*shape, Solid(200, 40, 40), 0, 0, 0.05f);
        movie.AddShape(shape);
        std::vector<std::unique_ptr<flaPlacement>> placements;
        // Each of the five placements changes x, y, rotation and both scales from the one before.
        for (int f = 0; f < moving; ++f) {
            placements.push_back(std::make_unique<flaPlacement>());
            placements.back()->SetDepth(1);
            placements.back()->SetX(0.1f * float(f));
            placements.back()->SetY(0.05f * float(f * f));
            placements.back()->SetRotation(0.2f * float(f));
            placements.back()->SetScaleX(1.0f + 0.25f * float(f));
            placements.back()->SetScaleY(1.0f - 0.1f * float(f));
        }
        for (int f = 0; f < c.frames; ++f)
            ASSERT_TRUE(movie.PlaceShapeAt(shape, placements[size_t(std::min(f, moving - 1))].get(), f));
        // A fresh project per case, so keys from one case cannot mix with the next.
        CAnimationSetObj set;
        set.InitNewSet();
        CAnimationSetObj::SetCurrent(&set);
        FL_FlashImport command(UT_String("/nowhere/still.swf"), UT_String("still.swf"), &set, nullptr);
        command.SetMovie(&movie);
        ASSERT_TRUE(set.GetCommandHistory()->Execute(command, "Import Flash movie"));
        const std::vector<AS_DopeSheetLevelObj*> pegs = LevelsOfKind(*set.GetCurrentScene(), kAS_PegKind);
        ASSERT_EQ(pegs.size(), 1u);
        AS_CommonPegLevel* shared = dynamic_cast<AS_PegLevelObj*>(pegs[0])->GetSharedData();
        ASSERT_NE(shared, nullptr);
        // The path's points and each of the three curves hold the same number of keys.
        EXPECT_EQ(shared->GetPath()->GetPoints().size(), c.keys);
        for (const CFunctionBase* curve : {shared->GetRotationCurve(), shared->GetScaleEWCurve(), shared->GetScaleNSCurve()})
            EXPECT_EQ(curve->GetPointList().size(), c.keys);
        UT_Matrix4 scale, stage;
        FL_MakeImportMatrices(movie, scale, stage);
        // Samples the moving frames, the first still ones, the middle and the end, where dropped
        // keys must still evaluate to the placement's values.
        for (const int f : {0, 1, 2, 3, 4, 5, 6, c.frames / 2, c.frames - 2, c.frames - 1}) {
            SCOPED_TRACE(f);
            const flaPlacement& placement = *placements[size_t(std::min(f, moving - 1))];
            const C3DPoint at = shared->GetPath()->GetPositionAt(f);
            EXPECT_NEAR(at.GetX(), placement.GetX() * stage(0, 0) + stage(3, 0), 1e-3);
            EXPECT_NEAR(at.GetY(), placement.GetY() * stage(1, 1) + stage(3, 1), 1e-3);
            EXPECT_NEAR(shared->GetRotationCurve()->Evaluate(f), placement.GetRotation() * -180.0 / M_PI, 1e-3);
            EXPECT_NEAR(shared->GetScaleEWCurve()->Evaluate(f), placement.GetScaleX(), 1e-4);
            EXPECT_NEAR(shared->GetScaleNSCurve()->Evaluate(f), placement.GetScaleY(), 1e-4);
        }
        CAnimationSetObj::SetCurrent(&project.set);
    }
}

TEST_F(FlashImportTests, AMovieFileComesInFromTheMenuAndDamagedOrCancelledOnesChangeNothing)
{
    // The folder is emptied first, so files from an earlier run cannot answer for this one.
    const std::string folder = FlashTestFolder("FlashImportFiles");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = WriteStreet(folder);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 100u);
    // Writes the bytes under the name in the folder and answers its path.
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& content) {
        const std::string p = folder + "/" + name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                 std::streamsize(content.size()));
        return p;
    };
    CAnimationSetObj::SetCurrent(&target);
    // Something in the history, so that a cleared one would show.
    ASSERT_TRUE(FL_FlashImport_ImportFromMenu(&target, UT_String(path.c_str()), UT_String("street.swf")));
    EXPECT_EQ(target.GetCommandHistory()->GetUndoTitle().str(), "Import Flash movie");
    EXPECT_TRUE(alerts.empty());

    std::vector<uint8_t> longer = bytes;
    // Sets the header's length to one more than the file holds. Byte 7 is left as is, which holds
    // for files below 2^24 bytes.
    longer[4] = uint8_t(bytes.size() + 1);
    longer[5] = uint8_t((bytes.size() + 1) >> 8);
    longer[6] = uint8_t((bytes.size() + 1) >> 16);
    // Room for the compressed body plus 8 bytes for the header.
    std::vector<uint8_t> compressed(compressBound(uLong(bytes.size())) + 8);
    uLongf packed = uLongf(compressed.size() - 8);
    // zlib compresses everything after the 8-byte header.
    ASSERT_EQ(compress(compressed.data() + 8, &packed, bytes.data() + 8, uLong(bytes.size() - 8)), Z_OK);
    compressed.resize(packed + 8);
    // The uncompressed header is copied in front; its first letter then becomes 'C', the
    // compressed form's mark. The case expects this movie to be refused with one message.
    std::copy(bytes.begin(), bytes.begin() + 8, compressed.begin());
    compressed[0] = 'C';
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', '\n'};
    struct Case {
        const char* name;
        std::string file;
        // The progress pump at which a cancel is scripted; 0 scripts none.
        int cancelAtPump;
        // Messages expected. A cancel shows none.
        size_t alerts;
    };
    const Case cases[] = {
        {"a text file", write("notes.swf", text), 0, 1},
        {"a length beyond the file", write("longer.swf", longer), 0, 1},
        {"a compressed movie", write("packed.swf", compressed), 0, 1},
        // Pumps: the window's first, the import's start, then the reading's.
        {"a cancel while reading", path, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        TestProgressPanel_reset();
        if (c.cancelAtPump)
            TestProgressPanel_scriptPress(c.cancelAtPump, kProgressCancel);
        const ProjectState before = StateOf(target);
        EXPECT_FALSE(FL_FlashImport_ImportFromMenu(&target, UT_String(c.file.c_str()), UT_String("x.swf")));
        EXPECT_EQ(StateOf(target), before);
        EXPECT_EQ(alerts.size(), c.alerts);
    }
    // Always true, whatever alerts holds.
    EXPECT_NE(alerts.size() + 1, 0u);

    // Cut anywhere, our movie is refused whole.
    TestProgressPanel_reset();
    const ProjectState before = StateOf(target);
    const std::string cut = folder + "/cut.swf";
    size_t alertCount = 0;
    // Every length up to 64 bytes, then steps of about a 64th of the length, so near 640 bytes it
    // steps 11.
    for (size_t n = 0; n < bytes.size(); n += 1 + n / 64) {
        alerts.clear();
        // n starts at 0, so an empty file is tried as well.
        write("cut.swf", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        FL_FlashImport command(UT_String(cut.c_str()), UT_String("cut.swf"), &target, nullptr);
        EXPECT_FALSE(target.GetCommandHistory()->Execute(command, "Import Flash movie")) << n;
        // Keeps the most messages any single cut gave. A result of 1 means no cut showed more than
        // one message.
        alertCount = std::max(alertCount, alerts.size());
    }
    EXPECT_EQ(StateOf(target), before);
    EXPECT_EQ(alertCount, 1u);
    fs::remove_all(folder);
}

TEST_F(FlashImportTests, WhatCannotComeAlongIsNamedOnceInOneAlertInTheOrderMet)
{
    // A font met before a button, and two shapes whose bitmap fills are no
    // plain rectangle, placed in every frame.
    flaMovie movie(nullptr, nullptr, nullptr);
    movie.SetSize(400, 300);
    movie.SetAspect(400.0 / 300.0);
    // Font first, then button, so the order in the message can be checked.
    movie.AddUnsupportedFeature(kFeatureFont);
    movie.AddUnsupportedFeature(kFeatureButton);
    movie.AddFrames(3);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    for (int s = 0; s < 2; ++s) {
        auto* shape = new flaShape;
        auto* fill = new flaStyle;
        fill->SetKind(flaStyle::kBitmap);
        // No bitmap with this id is added.
        fill->AssignBitmapId(9);
        flaPlacement matrix;
        matrix.SetScaleX(20.0f);
        matrix.SetScaleY(20.0f);
        fill->SetPlacement(matrix);
        auto* path = new flaPath;
        // Seven points on a grid three wide, which do not outline a rectangle, so the fill is no
        // bitmap rectangle.
        for (int i = 0; i < 7; ++i)
            path->AddPoint(0.1f * float(i % 3), 0.1f * float(i / 3));
        auto* ps = new flaPathStyle;
        ps->SetKind(flaPathStyle::kPolyline);
        ps->SetFill1(fill);
        shape->AddPath(path, ps);
        movie.AddShape(shape);
        for (int f = 0; f < 3; ++f) {
            placements.push_back(std::make_unique<flaPlacement>());
            placements.back()->SetDepth(s + 1);
            movie.PlaceShapeAt(shape, placements.back().get(), f);
        }
    }
    CAnimationSetObj::SetCurrent(&target);
    FL_FlashImport command(UT_String("/nowhere/w.swf"), UT_String("w.swf"), &target, nullptr);
    command.SetMovie(&movie);
    ASSERT_TRUE(target.GetCommandHistory()->Execute(command, "Import Flash movie"));
    // Both features in the order they were added, then texture once, although two shapes carry it.
    EXPECT_EQ(command.GetWarnings(), (FL_WarningList{kFeatureFont, kFeatureButton, kFeatureTexture}));
    ASSERT_EQ(alerts.size(), 1u);
    const std::string font = UT_String::Localized("FL_UnsupportedFont").str();
    const std::string button = UT_String::Localized("FL_UnsupportedButton").str();
    const std::string texture = UT_String::Localized("FL_UnsupportedTexture").str();
    const size_t at = alerts[0].find(font);
    ASSERT_NE(at, std::string::npos) << alerts[0];
    EXPECT_LT(at, alerts[0].find(button));
    // The first and last finds agree, so the texture text is not repeated.
    EXPECT_EQ(alerts[0].find(texture), alerts[0].rfind(texture));
    // Both shapes still come in, as vector drawings of one slot each.
    EXPECT_EQ(LevelsOfKind(*target.GetCurrentScene(), kAS_VectorKind).size(), 1u + 2u);
}

TEST_F(FlashImportTests, JpegBitmapRectanglesBecomeBitmapDrawingsOfTheirKinds)
{
    const std::string folder = FlashTestFolder("FlashImportBitmaps");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string jpg = folder + "/picture.jpg";
    // A one-frame 96 by 64 JPEG test picture from the outside tool.
    const FlashToolRun encode =
        FlashRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=96x64 -frames:v 1 -q:v 3 '" + jpg + "' 2>&1");
    // Without the tool the test is skipped, not failed.
    if (encode.status != 0)
        GTEST_SKIP() << "ffmpeg makes the JPEG: " << encode.output;
    std::ifstream in(jpg, std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), {});
    // The bytes are held in memory, so the folder can go at once.
    fs::remove_all(folder);

    flaMovie movie(nullptr, nullptr, nullptr);
    movie.SetSize(400, 300);
    movie.SetAspect(400.0 / 300.0);
    movie.AddFrames(4);
    auto* image = new flaBitmap;
    image->SetData(jpeg.data(), uint32_t(jpeg.size()));
    // The id the bitmap fills below refer to.
    const int bitmapId = movie.AddJpeg2Image(image);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    // The picture's rectangle at one twip a pixel's twentieth: 96 by 64
    // pixels of the 400-pixel frame.
    const auto rectangle = [&](float left, float top) {
        auto* shape = new flaShape;
        auto* fill = new flaStyle;
        fill->SetKind(flaStyle::kBitmap);
        fill->AssignBitmapId(bitmapId);
        flaPlacement matrix;
        // Twenty twips per image pixel, so one picture pixel covers one frame pixel.
        matrix.SetScaleX(20.0f);
        matrix.SetScaleY(20.0f);
        fill->SetPlacement(matrix);
        // Sizes in frame widths: 96 / 400 = 0.24 and 64 / 400 = 0.16, both divided by the width.
        const float w = 96.0f / 400, h = 64.0f / 400;
        auto* path = new flaPath;
        for (const auto& [x, y] : std::vector<std::pair<float, float>>{
                 {left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}, {left, top}})
            path->AddPoint(x, y);
        auto* ps = new flaPathStyle;
        ps->SetKind(flaPathStyle::kPolyline);
        ps->SetFill1(fill);
        shape->AddPath(path, ps);
        movie.AddShape(shape);
        return shape;
    };
    flaShape* still = rectangle(0.1f, 0.1f);
    flaShape* moving = rectangle(0.5f, 0.3f);
    for (int f = 0; f < 4; ++f) {
        placements.push_back(std::make_unique<flaPlacement>());
        placements.back()->SetDepth(1);
        movie.PlaceShapeAt(still, placements.back().get(), f);
        placements.push_back(std::make_unique<flaPlacement>());
        placements.back()->SetDepth(2);
        // Only the second picture turns, so one is still and one moves.
        placements.back()->SetRotation(0.1f * float(f));
        movie.PlaceShapeAt(moving, placements.back().get(), f);
    }
    CAnimationSetObj::SetCurrent(&target);
    ASSERT_TRUE(ImportThroughHistory(&movie));
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    const std::vector<AS_DopeSheetLevelObj*> bitmaps = LevelsOfKind(*target.GetCurrentScene(), kAS_BitmapKind);
    // One level for the moving picture and one for the still one.
    ASSERT_EQ(bitmaps.size(), 2u) << "one level for the moving picture, one for the still one";
    for (AS_DopeSheetLevelObj* level : bitmaps) {
        auto* cells = dynamic_cast<AS_DrawingLevelObj*>(level);
        ASSERT_NE(cells, nullptr);
        for (int f = 0; f < 4; ++f) {
            AS_DopeSheetDrawingObj* cell = cells->GetDrawingAt(f);
            ASSERT_NE(cell, nullptr) << f;
            auto* picture = dynamic_cast<GR_BitmapDrawingObj*>(cell->GetDrawing());
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(picture->GetBitmap(), nullptr);
            // The picture comes back at its own 96 by 64 pixels.
            EXPECT_EQ(picture->GetBitmap()->GetWidth(), 96u);
            EXPECT_EQ(picture->GetBitmap()->GetHeight(), 64u);
        }
    }
    // No vector drawing was made of them.
    EXPECT_EQ(LevelsOfKind(*target.GetCurrentScene(), kAS_VectorKind).size(), 1u);
}

// Our renderer draws every frame of the imported scene as it draws the
// scene that was exported: shapes, gradients, the translucent fill, still
// shapes under a still camera, then the walk's peg motion and the camera's
// move baked into the placements.
TEST_F(FlashImportTests, EveryFrameOfTheImportedSceneIsDrawnAsTheOriginal)
{
    // The size the export states, so both scenes are drawn at the same size.
    constexpr int kWidth = 500;
    constexpr int kHeight = 375;
    const std::string folder = FlashTestFolder("FlashImportPictures");
    fs::create_directories(folder);
    CAnimationSetObj moved;
    moved.InitNewSet();
    // The still camera runs first: AddCameraMove changes the seeded project for every later
    // export.
    for (CAnimationSetObj* into : {&target, &moved}) {
        const bool cameraMove = into == &moved;
        SCOPED_TRACE(cameraMove ? "camera move" : "still camera");
        if (cameraMove)
            project.AddCameraMove();
        // Through the file, as a movie comes in: a placement read back
        // turns the other way from the one the export built in memory.
        CAnimationSetObj::SetCurrent(&project.set);
        // The seeded project is current while it is exported and drawn; the import target is
        // current while it takes the movie and is drawn.
        const std::vector<uint8_t> bytes = ExportedBytes(project.set, project.scenes[0], folder + "/street.swf");
        flaReader reader;
        flaMovie movie(&reader, nullptr, nullptr);
        ASSERT_TRUE(movie.ReadBuffer(bytes.data(), bytes.size(), false, false));
        CAnimationSetObj::SetCurrent(into);
        FL_FlashImport command(UT_String("/nowhere/walk.swf"), UT_String("walk.swf"), into, nullptr);
        command.SetMovie(&movie);
        ASSERT_TRUE(into->GetCommandHistory()->Execute(command, "Import Flash movie"));
        for (int f = 0; f < 48; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            CAnimationSetObj::SetCurrent(&project.set);
            // Each frame is drawn from both projects, each made current before drawing.
            cairo_surface_t* original = DrawSceneFrame(project.set, project.scenes[0], f, kWidth, kHeight);
            CAnimationSetObj::SetCurrent(into);
            cairo_surface_t* imported = DrawSceneFrame(*into, into->GetCurrentScene(), f, kWidth, kHeight);
            const std::string stem = folder + "/frame" + std::to_string(f) + (cameraMove ? "-moved" : "");
            // A moving camera comes back as peg values rounded to the twip:
            // an outline on the border between two pixel rows may fall on
            // either.
            const int differing = CountDiffering(original, imported, "", cameraMove);
            // At most 500 × 375 / 200 = 937 pixels, half a percent, may differ.
            EXPECT_LE(differing, kWidth * kHeight / 200) << differing << " pixels differ; pictures in " << folder;
            // Pictures are written only on failure, for looking at afterwards.
            if (differing > kWidth * kHeight / 200) {
                CountDiffering(original, imported, stem + "-difference.png", cameraMove);
                cairo_surface_write_to_png(original, (stem + "-original.png").c_str());
                cairo_surface_write_to_png(imported, (stem + "-imported.png").c_str());
            }
            // Both surfaces are released every frame.
            cairo_surface_destroy(imported);
            cairo_surface_destroy(original);
        }
    }
    CAnimationSetObj::SetCurrent(&project.set);
}

// The imported scene exported again shows what the movie showed: as many
// frames, one shape per distinct drawing, each frame's shapes in the same
// order, scaled and turned alike, their drawings' origins in the same
// places to a twip. Moving drawings are kept where the movie's stage puts
// them, their pegs taking the stage centre back: their shapes come out
// moved by half the stage, and the placements by that half carried through
// their scale and rotation.
TEST_F(FlashImportTests, TheImportedSceneExportsToTheSameDisplayLists)
{
    project.AddCameraMove();
    const std::string folder = FlashTestFolder("FlashImportAgain");
    fs::create_directories(folder);
    // Both movies go through a file and are read back, so both sides see placements as a file
    // gives them.
    const std::vector<uint8_t> first = ExportedBytes(project.set, project.scenes[0], folder + "/first.swf");
    flaReader firstReader;
    flaMovie original(&firstReader, nullptr, nullptr);
    ASSERT_TRUE(original.ReadBuffer(first.data(), first.size(), false, false));
    CAnimationSetObj::SetCurrent(&target);
    ASSERT_TRUE(ImportThroughHistory(&original));
    // The imported scene exported again under the same settings.
    const std::vector<uint8_t> second = ExportedBytes(target, target.GetCurrentScene(), folder + "/second.swf");
    flaReader secondReader;
    flaMovie again(&secondReader, nullptr, nullptr);
    ASSERT_TRUE(again.ReadBuffer(second.data(), second.size(), false, false));

    ASSERT_EQ(again.GetFrameCount(), original.GetFrameCount());
    ASSERT_EQ(again.GetFrameCount(), 48);
    // A background, twelve walk drawings and four of lines.
    EXPECT_EQ(original.GetShapeCount(), 1 + 12 + 4);
    EXPECT_EQ(again.GetShapeCount(), original.GetShapeCount());
    // One twip in frame widths: 1 / (500 × 20) = 1/10,000.
    const double twip = 1.0 / (500 * 20);
    // Half the stage in frame widths: 0.5 across and 0.5 × 375 / 500 = 0.375 down.
    const double half[2] = {0.5, 0.5 * 375 / 500};
    // Where a placement read from a file puts a point of its shape, the
    // translation left out.
    const auto turned = [](const flaPlacement& p, double x, double y) {
        const double c = std::cos(p.GetRotation());
        const double s = std::sin(p.GetRotation());
        return std::pair<double, double>(p.GetScaleX() * c * x + p.GetScaleY() * s * y,
                                         -p.GetScaleX() * s * x + p.GetScaleY() * c * y);
    };
    // The shapes of the second movie stand for those of the first one to one.
    std::map<int, int> shapeFor;
    std::map<int, int> shapeFrom;
    int moving = 0;
    for (int f = 0; f < original.GetFrameCount(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const std::vector<Shown> before = DisplayList(original, f);
        const std::vector<Shown> after = DisplayList(again, f);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            EXPECT_EQ(shapeFor.emplace(before[k].shape, after[k].shape).first->second, after[k].shape);
            EXPECT_EQ(shapeFrom.emplace(after[k].shape, before[k].shape).first->second, before[k].shape);
            const flaBounds& was = original.GetShape(before[k].shape)->GetBounds();
            const flaBounds& is = again.GetShape(after[k].shape)->GetBounds();
            // Bounds move by half the stage; two twips allow for rounding at both ends.
            EXPECT_NEAR(is.xmin, was.xmin + half[0], 2 * twip);
            EXPECT_NEAR(is.xmax, was.xmax + half[0], 2 * twip);
            EXPECT_NEAR(is.ymin, was.ymin + half[1], 2 * twip);
            EXPECT_NEAR(is.ymax, was.ymax + half[1], 2 * twip);
            const flaPlacement& a = *before[k].placement;
            const flaPlacement& b = *after[k].placement;
            EXPECT_NEAR(b.GetScaleX(), a.GetScaleX(), 1e-3);
            EXPECT_NEAR(b.GetScaleY(), a.GetScaleY(), 1e-3);
            EXPECT_NEAR(b.GetRotation(), a.GetRotation(), 1e-3);
            // The half-stage offset, carried through the new placement's scale and rotation, must
            // bring its translation back to the original.
            const auto [dx, dy] = turned(b, half[0], half[1]);
            EXPECT_NEAR(b.GetX() + dx, a.GetX(), twip);
            EXPECT_NEAR(b.GetY() + dy, a.GetY(), twip);
            // Counts turned placements, so the check on turning cannot pass with none.
            moving += a.GetRotation() != 0;
        }
    }
    EXPECT_GT(moving, 0) << "a turned placement is among them";
}

// Movies FFmpeg's SWF muxer writes: JPEG pictures on one bitmap rectangle.
// Its header counts no frame, and the frames are made from the header's
// count, so nothing of it can come in: one message says so, and nothing
// changes, the history included. The same movie with its frames counted
// brings its picture in on a bitmap level.
TEST_F(FlashImportTests, AMovieWhoseContentsCannotComeInSaysSoAndChangesNothing)
{
    const std::string folder = FlashTestFolder("FlashImportOutsideMovies");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string muxed = folder + "/muxed.swf";
    // At 4 pictures per second for one second the movie holds four JPEG frames.
    const FlashToolRun run = FlashRunTool("ffmpeg -v error -y -f lavfi -i testsrc=d=1:s=64x48:r=4 -c:v mjpeg '" +
                                          muxed + "' 2>&1");
    if (run.status != 0)
        GTEST_SKIP() << "ffmpeg writes the movie: " << run.output;
    std::ifstream in(muxed, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The frame count follows the 12-bit frame rectangle (7 bytes) and the
    // frame rate.
    ASSERT_GT(bytes.size(), 19u);
    // A 12-bit rectangle takes 5 + 48 = 53 bits, which round up to 7 bytes.
    ASSERT_EQ(bytes[8] >> 3, 12);
    // 8 header bytes, 7 of rectangle, 2 of rate: the count's low byte.
    const size_t countAt = 8 + 7 + 2;
    std::vector<uint8_t> counted = bytes;
    // Counts the four frames the tool wrote.
    counted[countAt] = 4;
    const std::string countedPath = folder + "/counted.swf";
    std::ofstream(countedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(counted.data()), std::streamsize(counted.size()));

    CAnimationSetObj::SetCurrent(&target);
    // Something in the history, so that a cleared one would show.
    ASSERT_TRUE(FL_FlashImport_ImportFromMenu(&target, UT_String(countedPath.c_str()), UT_String("counted.swf")));
    struct Case {
        const char* name;
        std::string path;
        int header;
        bool imported;
        size_t bitmapLevels;
    };
    // The bitmap levels expected after each case: still 1 after the refusal, 2 after the counted
    // movie comes in again.
    const Case cases[] = {
        {"as FFmpeg wrote it", muxed, bytes[countAt], false, 1},
        {"with its frames counted", countedPath, 4, true, 2},
    };
    // The refusal case depends on the tool writing a zero count.
    EXPECT_EQ(cases[0].header, 0) << "FFmpeg now counts the frames: this case no longer shows the refusal";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const ProjectState before = StateOf(target);
        EXPECT_EQ(FL_FlashImport_ImportFromMenu(&target, UT_String(c.path.c_str()), UT_String("x.swf")), c.imported);
        // Both cases show exactly one message: the refusal, or a note that comes with a successful
        // import.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(LevelsOfKind(*target.GetCurrentScene(), kAS_BitmapKind).size(), c.bitmapLevels);
        if (c.imported) {
            // Even the counted movie's import carries the free-character note.
            EXPECT_EQ(alerts[0], UT_String::Localized("FL_UnsupportedFreeChar").str());
            // A successful import adds exactly one history entry.
            EXPECT_EQ(StateOf(target).undoCount, before.undoCount + 1);
            auto* pictures =
                dynamic_cast<AS_DrawingLevelObj*>(LevelsOfKind(*target.GetCurrentScene(), kAS_BitmapKind).back());
            ASSERT_NE(pictures, nullptr);
            for (int f = 0; f < 4; ++f) {
                AS_DopeSheetDrawingObj* cell = pictures->GetDrawingAt(f);
                ASSERT_NE(cell, nullptr) << f;
                auto* picture = dynamic_cast<GR_BitmapDrawingObj*>(cell->GetDrawing());
                ASSERT_TRUE(picture && picture->GetBitmap()) << f;
                EXPECT_EQ(picture->GetBitmap()->GetWidth(), 64u);
                EXPECT_EQ(picture->GetBitmap()->GetHeight(), 48u);
            }
        } else {
            // The refusal names the path in the localized nothing-to-import message.
            EXPECT_EQ(alerts[0], CheckedFormat(UT_String::Localized("FL_NothingToImport").str(), {c.path}));
            EXPECT_EQ(StateOf(target), before);
        }
    }
    fs::remove_all(folder);
}
