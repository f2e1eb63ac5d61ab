/*
 * Drives DD_FileDragAdapter::DropOnCells with dragged image, sound, template and Flash movie files
 * against a one-scene project built fresh for each test, then checks the live levels, the cells
 * they fill, the alerts raised and the undo history. The fixture replaces the message panel
 * presenter with one that records each message and answers 1. TearDown restores that presenter and
 * empties the template reader, Flash importer and remove-cells command maker hooks, so a hook
 * installed by one test never reaches the next. A file is handed over either as in-memory bytes
 * under a path that need not exist, or as the path of a file written into a temporary folder that
 * teardown deletes. Template bytes are built by hand or with the library's writer, and the last
 * tests also bound the peak memory a refused template may cost.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "SoundTestSupport.h"

#include "Cells/DD_DragSequence.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DS_CellRange.h"
#include "Files/TB_TemplateDropReader.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Store/DD_DragDataStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 2 x 2 picture in the plainest file a decoder knows: 24-bit BMP.
std::vector<uint8_t> FileDropBmp()
{
    // 70 bytes: a 14-byte file header and a 40-byte info header (54, the pixel offset written at
    // 10), then two rows of 2 x 3 = 6 pixel bytes, each padded to 8, giving the 16 written at 34.
    std::vector<uint8_t> bytes(70, 0);
    // memcpy writes in host byte order, so these fields come out as the little-endian values BMP
    // wants only on a little-endian host.
    auto put32 = [&bytes](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 70);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    // One colour plane and 24 bits per pixel; the compression field stays 0 from the zero fill.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, 16);
    // Pixel bytes vary with position so the picture is not blank; the cast wraps i * 7 into a
    // byte.
    for (size_t i = 54; i < 70; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

// A command whose Execute returns another stub, so the history gains an undo step without any
// change to the scene; it is what the Flash importer returns below.
class FileDropUndoStub : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<FileDropUndoStub>(); }
};

// Heap copy made with new[] for DD_DragFile's byte constructor; the tests keep no pointer to it
// after handing it over.
uint8_t* FileDropCopy(const std::vector<uint8_t>& bytes)
{
    auto* copy = new uint8_t[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

class FileDropTests : public ::testing::Test {
public:
    void SetUp() override
    {
        // Registration comes before any archive is read back, so template lists can be rebuilt
        // from their bytes.
        DragDrop_RegisterPersistentTypes();
        // release hands the scene to the set, and scene keeps a raw pointer to it for the tests.
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        set.SetCurrentScene(scene);
        // The trailing slash lets folder + name form a path inside the folder.
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        // Each alert is recorded instead of shown and answered with 1; the old presenter is kept
        // for TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        // Empty hooks stand for an absent template library, importer and command maker.
        DD_SetTemplateReader({});
        DD_SetFlashImporter({});
        DD_SetRemoveCellsCommandMaker({});
        fs::remove_all(folder.str());
    }

    // Drops one file through a fresh adapter onto the current scene's composition order. Callers
    // allocate file and descriptor with new and never free them. result is passed by address, so
    // the adapter may change it, and project falls back to the fixture's set.
    bool Drop(DD_DragFile* file, DD_DragFileDescriptor* descriptor, bool newColumns, int column, int frame,
              DS_CellRange result = DS_CellRange(1, 0, 0), CAnimationSetObj* project = nullptr)
    {
        DD_FileDragAdapter adapter(file, descriptor, DD_OperationAll);
        return adapter.DropOnCells(scene, scene->GetDSCompositionOrder(), nullptr, &result, newColumns, column, frame,
                                   false, project ? project : &set);
    }

    // Skips entries that IsLevelRemoved reports, so a level taken back by undo is not counted.
    std::vector<AS_DopeSheetLevelObj*> Live() const
    {
        std::vector<AS_DopeSheetLevelObj*> live;
        for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
            if (!scene->IsLevelRemoved(i))
                live.push_back(scene->GetLevelAtEntry(i));
        return live;
    }

    // Files of the private folder whose names start with `stem`.
    static size_t LeftOver(const std::string& stem)
    {
        // Counts files in NSTemporaryDirectory, where decoded copies go, not in the fixture's
        // folder.
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(NSTemporaryDirectory()))
            count += entry.path().filename().string().rfind(stem, 0) == 0;
        return count;
    }

    FixtureLevelServices services;
    FxSoundProbe probe;
    // The project that owns the scene; its command history is what the tests check.
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    UT_String folder;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

TEST_F(FileDropTests, AnImageWithItsBytesBecomesABitmapLevelAndItsCopyGoes)
{
    // The process id keeps test processes running in parallel from counting each other's copies.
    const std::string stem = "quenlo-filedrop-" + std::to_string(::getpid());
    const std::vector<uint8_t> bmp = FileDropBmp();
    // The folder does not exist, so the level can only come from the bytes.
    auto* file = new DD_DragFile(UT_String("/elsewhere/" + stem + ".bmp"), FileDropCopy(bmp),
                                 static_cast<uint32_t>(bmp.size()), true);
    // New columns, column 0, frame 3.
    ASSERT_TRUE(Drop(file, new DD_DragImageFileDescriptor(), true, 0, 3));
    const auto live = Live();
    ASSERT_EQ(live.size(), 1u);
    // The level takes the file's stem, without the folder or the extension.
    EXPECT_EQ(live[0]->GetName().str(), stem);
    auto* bitmaps = dynamic_cast<AS_BitmapLevelObj*>(live[0]);
    ASSERT_TRUE(bitmaps);
    ASSERT_TRUE(bitmaps->GetDrawingAt(3));
    EXPECT_TRUE(bitmaps->GetDrawingAt(3)->GetDrawing());
    // The copy written out to decode the bytes is gone after the drop.
    EXPECT_EQ(LeftOver(stem), 0u);
    // The whole drop is one undo step, and undoing it leaves no live level.
    EXPECT_STREQ(set.GetCommandHistory()->GetUndoTitle().c_str(), "Drop Elements");
    ASSERT_TRUE(set.GetCommandHistory()->Undo());
    EXPECT_TRUE(Live().empty());

    // Onto the cell that now holds a drawing: refused with its alert.
    ASSERT_TRUE(set.GetCommandHistory()->Redo());
    // The column where the redone level sits.
    const int32_t column = scene->GetDSCompositionOrder()->FindPosition(live[0]->GetLevelId());
    auto* again = new DD_DragFile(UT_String("/x/" + stem + ".bmp"), FileDropCopy(bmp), 70, true);
    // Same column and frame 3, which holds the first drop's drawing, with no new columns: refused.
    EXPECT_FALSE(Drop(again, new DD_DragImageFileDescriptor(), false, column, 3));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Cannnot drop Bitmap Sequence here !"}));
}

TEST_F(FileDropTests, AnImageThatDoesNotReadIsAFailedDrop)
{
    // An empty bitmap level at column 0 to drop onto.
    auto* level = AS_CreateBitmapLevel(UT_String("Paint"), scene->NewLevelId());
    scene->AddLevel(level);
    const char garbage[] = "not a picture at all";
    // sizeof includes the terminating zero, so 21 bytes are handed over.
    auto* file = new DD_DragFile(UT_String("/x/broken.png"), FileDropCopy({garbage, garbage + sizeof garbage}),
                                 sizeof garbage, true);
    EXPECT_FALSE(Drop(file, new DD_DragImageFileDescriptor(), false, 0, 0));
    EXPECT_EQ(level->GetDrawingAt(0), nullptr);
    EXPECT_EQ(alerts, (std::vector<std::string>{"Cannnot drop Bitmap Sequence here !"}));
    // A failed decode records no undo step.
    EXPECT_TRUE(set.GetCommandHistory()->IsUndoEmpty());
}

TEST_F(FileDropTests, SoundsMakeUniquelyNamedLevelsAndRefuseTakenFrames)
{
    // An existing level named beep, so the dropped beep.wav must take another name.
    scene->AddLevel(AS_CreateSoundLevel(UT_String("beep"), scene->NewLevelId(), 24));
    // Writes a one-second sound file into the fixture's folder.
    const UT_String path = FxWriteSound(folder, "beep.wav", 1.0);
    ASSERT_TRUE(Drop(new DD_DragFile(path, false), new DD_DragSoundFileDescriptor(), true, 0, 5));
    auto live = Live();
    ASSERT_EQ(live.size(), 2u);
    // live[1] is the new level; the beep level holds entry 0.
    auto* sounds = dynamic_cast<AS_SoundLevel*>(live[1]);
    ASSERT_TRUE(sounds);
    EXPECT_NE(sounds->GetName().str(), "beep");
    ASSERT_NE(sounds->FindElementAt(5), nullptr);
    ASSERT_TRUE(set.GetCommandHistory()->Undo());
    EXPECT_EQ(Live().size(), 1u);
    ASSERT_TRUE(set.GetCommandHistory()->Redo());

    const int32_t column = scene->GetDSCompositionOrder()->FindPosition(sounds->GetLevelId());
    // Frame 6 lies inside the span the first drop filled from frame 5, so the drop is refused.
    EXPECT_FALSE(Drop(new DD_DragFile(path, false), new DD_DragSoundFileDescriptor(), false, column, 6));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Cannnot drop Sound Sequence here !"}));
    // Still the single step from the first drop: the refused drop adds none.
    EXPECT_EQ(set.GetCommandHistory()->GetUndoCount(), 1u);
}

TEST_F(FileDropTests, AFileOntoExistingCellsOverwritesAndIsRecordedSo)
{
    auto* sounds = AS_CreateSoundLevel(UT_String("Voice"), scene->NewLevelId(), 24);
    scene->AddLevel(sounds);
    std::vector<std::pair<AS_CellPos, DS_CellRange>> calls;
    // Stands in for the command maker. For each call it records the last cell of the range being
    // overwritten and the result range it was passed, and returns no command.
    DD_SetRemoveCellsCommandMaker([&calls](CAnimationSetObj*, int32_t, const AS_CellIterator& cells,
                                           const DS_CellRange& result, int32_t, int32_t) {
        calls.emplace_back(cells.GetRangeEnd(), result);
        return std::unique_ptr<UT_Command>();
    });
    const UT_String path = FxWriteSound(folder, "one.wav", 1.0);
    // Insert asked, overwrite recorded; one second at 24 frames.
    ASSERT_TRUE(Drop(new DD_DragFile(path, true), new DD_DragSoundFileDescriptor(), false, 0, 10));
    ASSERT_EQ(calls.size(), 1u);
    // Cells 10 to 33 hold the 24 frames of the one-second sound, so the range ends at {33, 0}.
    EXPECT_EQ(calls[0].first, (AS_CellPos{33, 0}));
    EXPECT_EQ(calls[0].second.mode, 2);
}

// The template library's reader, standing in: a descriptor list and a level
// list right after a one-word header.
bool FileDropReadTemplate(DB_Archive& archive, std::unique_ptr<DD_DragLevelDescriptorList>& descriptors,
                          std::unique_ptr<DD_DragLevelList>& levels)
{
    // Reads one int32, and any other value refuses the file before any object is read.
    int32_t header = 0;
    archive >> header;
    if (header != 0x5A565854)
        return false;
    // A read object of the wrong type becomes null through dynamic_cast, and the reader still
    // returns true.
    descriptors.reset(dynamic_cast<DD_DragLevelDescriptorList*>(archive.ReadNewObject()));
    levels.reset(dynamic_cast<DD_DragLevelList*>(archive.ReadNewObject()));
    return true;
}

TEST_F(FileDropTests, ATemplateIsReadFromItsBytesAndDroppedAsCells)
{
    std::unique_ptr<AS_MediaLinkLevelObj> source(AS_CreateMediaLinkLevel(UT_String("Rain"), 77));
    DD_DragDataStore content;
    {
        DD_DragLevelDescriptorList descriptors;
        auto* descriptor = new DD_DragMediaLinkLevelDescriptor(1);
        descriptors.Add(descriptor, true);
        DD_DragLevelList levels;
        auto* level = new DD_DragLevel();
        level->SetHead(source->CreateDragData(), true);
        levels.Add(level, true);
        // The same word FileDropReadTemplate checks for.
        content.GetArchive() << int32_t(0x5A565854);
        content.GetArchive().WriteObject(&descriptors);
        content.GetArchive().WriteObject(&levels);
    }
    std::vector<uint8_t> bytes(content.GetSize());
    // Writing left the position at the end, so rewind before copying GetSize bytes out.
    content.Rewind();
    content.GetArchive().ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Each drop gets new file and descriptor objects, so the lambda makes a fresh file with its
    // own copy every time.
    auto makeFile = [&bytes] {
        return new DD_DragFile(UT_String("/gone/rain.zvx"), FileDropCopy(bytes), static_cast<uint32_t>(bytes.size()),
                               true);
    };
    // Without the template library nothing happens, and nothing is said.
    EXPECT_FALSE(Drop(makeFile(), new DD_DragTemplateFileDescriptor(), true, 0, 0));
    EXPECT_TRUE(Live().empty());

    // The same bytes now succeed once a reader is installed.
    DD_SetTemplateReader(FileDropReadTemplate);
    ASSERT_TRUE(Drop(makeFile(), new DD_DragTemplateFileDescriptor(), true, 0, 0));
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_STREQ(Live()[0]->GetName().c_str(), "Rain");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FileDropTests, ATemplateFileOfTheLibraryPutsItsLevelsOnTheCells)
{
    std::unique_ptr<AS_MediaLinkLevelObj> source(AS_CreateMediaLinkLevel(UT_String("Storm"), 12));
    DD_DragLevelDescriptorList descriptors;
    descriptors.Add(new DD_DragMediaLinkLevelDescriptor(1), true);
    DD_DragLevelList levels;
    auto* level = new DD_DragLevel();
    level->SetHead(source->CreateDragData(), true);
    levels.Add(level, true);
    const UT_String path = folder + "Storm.zvx";
    {
        DB_Archive archive;
        archive.OpenDiskFile(path, true);
        TB_ZarvonixTemplateWriter writer(archive, TB_ZarvonixTemplateWriter::HeaderText(), "", "", "1.2",
                                         &descriptors, &levels, true);
    }
    // The library's own reader, which also checks the header text.
    DD_SetTemplateReader(TB_ReadDroppedTemplate);
    ASSERT_TRUE(Drop(new DD_DragFile(path, false), new DD_DragTemplateFileDescriptor(), true, 0, 0));
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_STREQ(Live()[0]->GetName().c_str(), "Storm");

    // The same levels behind a header that is not the library's: nothing.
    const UT_String other = folder + "Other.zvx";
    {
        DB_Archive archive;
        archive.OpenDiskFile(other, true);
        // The same lists behind different header text.
        TB_ZarvonixTemplateWriter writer(archive, "Template - Someone Else", "", "", "1.2", &descriptors, &levels,
                                         true);
    }
    // Refused, and no second level appears.
    EXPECT_FALSE(Drop(new DD_DragFile(other, false), new DD_DragTemplateFileDescriptor(), true, 0, 0));
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(FileDropTests, FlashMoviesGoThroughTheImporterWhenThereIsOne)
{
    const std::string stem = "quenlo-flashdrop-" + std::to_string(::getpid());
    auto makeFile = [&stem] {
        // Three bytes only; with no importer installed the drop fails without an alert.
        return new DD_DragFile(UT_String("/x/" + stem + ".swf"), FileDropCopy({'F', 'W', 'S'}), 3, true);
    };
    EXPECT_FALSE(Drop(makeFile(), new DD_DragMovieFileDescriptor(), true, 0, 0));
    EXPECT_TRUE(alerts.empty());

    std::string seen;
    bool existed = false;
    // Records the path it is handed and whether that file exists during the call, then returns a
    // stub command so the history gains a step.
    DD_SetFlashImporter([&](const UT_String& path, const UT_String&, CAnimationSetObj*, CDopeSheetObj*) {
        seen = path.str();
        existed = fs::exists(seen);
        return std::unique_ptr<UT_Command>(new FileDropUndoStub());
    });
    ASSERT_TRUE(Drop(makeFile(), new DD_DragMovieFileDescriptor(), true, 0, 0));
    // The movie existed in the temporary directory during the import and was removed afterwards.
    EXPECT_TRUE(existed);
    EXPECT_FALSE(fs::exists(seen));
    EXPECT_EQ(fs::path(seen).parent_path().string(), NSTemporaryDirectory());
    EXPECT_STREQ(set.GetCommandHistory()->GetUndoTitle().c_str(), "Import Flash movie");
}

} // namespace

// The growth of the process's peak resident memory while `run` runs, in
// bytes: the kernel's high-water mark is reset first (clear_refs 5; where
// that is not allowed, the growth past the earlier peak).
template <typename Run>
int64_t FileDropPeakGrowth(Run run)
{
    // Returns a kB field from /proc/self/status, or -1 if absent; stoll skips the leading spaces
    // and stops at the unit.
    auto kilobytes = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stoll(line.substr(std::strlen(field)));
        return -1LL;
    };
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = kilobytes("VmHWM:");
    run();
    // Converts kB to bytes.
    return (kilobytes("VmHWM:") - before) * 1024;
}

// A template file's bytes as the library's writer makes them.
std::vector<uint8_t> FileDropTemplateBytes(DD_DragLevelDescriptorList& descriptors, DD_DragLevelList& levels)
{
    DD_DragDataStore content;
    // The writer's constructor does all the writing into the in-memory store; the temporary is
    // destroyed at once.
    TB_ZarvonixTemplateWriter(content.GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), "", "", "1.2",
                              &descriptors, &levels, true);
    std::vector<uint8_t> bytes(content.GetSize());
    content.Rewind();
    content.GetArchive().ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// Templates whose runs claim what no scene holds, written by the library's
// own writer: each is refused whole, in one message that names the file,
// before the scene grows a level, a cell or an undo step.
TEST_F(FileDropTests, TemplatesWhoseRunsClaimTooMuchAreRefusedWithOneMessage)
{
    DD_SetTemplateReader(TB_ReadDroppedTemplate);
    AS_VectorGraphicLevelObj* existing = AS_CreateVectorLevel(UT_String("Existing"), scene->NewLevelId());
    scene->AddLevel(existing);
    existing->SetCellDrawing("1", 0);
    // skip and length form the run added to the descriptor; mode is set on the result range; frame
    // is the drop target.
    struct Case {
        const char* name;
        int32_t skip;
        int32_t length;
        bool newColumns;
        int mode;
        int frame;
    };
    // INT32_MAX and negative lengths, a negative skip, and a run of 20 from frame 15990, which the
    // last case names as running past the last frame.
    const Case cases[] = {
        {"huge-new", 0, INT32_MAX, true, 1, 0},
        {"huge-existing", 0, INT32_MAX, false, 2, 0},
        {"negative-new", 0, -40, true, 1, 0},
        {"negative-skip", -3, 4, true, 1, 0},
        {"past-last-frame", 0, 20, true, 2, 15990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AS_VectorGraphicLevelObj> source(AS_CreateVectorLevel(UT_String("Pencil"), 5));
        DD_DragLevelDescriptorList descriptors;
        auto* descriptor = new DD_DragVectorLevelDescriptor(1);
        descriptor->AddRun(c.skip, c.length);
        descriptors.Add(descriptor, true);
        DD_DragLevelList levels;
        auto* level = new DD_DragLevel();
        level->SetHead(source->CreateDragData(), true);
        // One empty sequence, so the excess lies only in the descriptor's run.
        level->Add(new DD_DragSequence(), true);
        levels.Add(level, true);
        const std::vector<uint8_t> bytes = FileDropTemplateBytes(descriptors, levels);
        // The file stays under 4 KB whatever it claims, so any large growth could only come from
        // acting on the run.
        ASSERT_LT(bytes.size(), 4096u);

        alerts.clear();
        const int32_t levelsBefore = scene->GetLevelCount();
        const int32_t framesBefore = existing->GetLength();
        bool dropped = true;
        DS_CellRange result(1, 0, 0);
        // 1 with new columns, 2 over existing cells, as each case sets.
        result.mode = c.mode;
        const int64_t growth = FileDropPeakGrowth([&] {
            dropped = Drop(new DD_DragFile(UT_String("/t/Claims.zvx"), FileDropCopy(bytes),
                                           static_cast<uint32_t>(bytes.size()), true),
                           new DD_DragTemplateFileDescriptor(), c.newColumns, 0, c.frame, result);
        });
        EXPECT_FALSE(dropped);
        // 100 << 20 is 104857600 bytes, 100 MiB.
        EXPECT_LT(growth, int64_t(100) << 20);
        EXPECT_EQ(scene->GetLevelCount(), levelsBefore);
        // An unchanged length shows that nothing was written into column 0 either.
        EXPECT_EQ(existing->GetLength(), framesBefore);
        EXPECT_TRUE(set.GetCommandHistory()->IsUndoEmpty());
        ASSERT_EQ(alerts.size(), 1u);
        // The single message names the dropped file.
        EXPECT_NE(alerts[0].find("Claims.zvx"), std::string::npos) << alerts[0];
    }
}

// A template whose second level's head does not read is a damaged file: it
// is refused whole, before its first level is placed, in one message.
TEST_F(FileDropTests, ATemplateWithALevelThatDoesNotReadIsRefusedWhole)
{
    DD_SetTemplateReader(TB_ReadDroppedTemplate);
    std::unique_ptr<AS_VectorGraphicLevelObj> source(AS_CreateVectorLevel(UT_String("Pencil"), 5));
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels;
    for (int i = 0; i < 2; ++i) {
        descriptors.Add(new DD_DragVectorLevelDescriptor(1), true);
        auto* level = new DD_DragLevel();
        if (i == 0) {
            level->SetHead(source->CreateDragData(), true);
        } else {
            auto* broken = new DD_DragDataStore();
            // A head whose bytes are not any level's drag data, so reading it fails.
            broken->GetArchive() << int32_t(5) << uint32_t(0x7FFFFFFF);
            level->SetHead(broken, true);
        }
        levels.Add(level, true);
    }
    const std::vector<uint8_t> bytes = FileDropTemplateBytes(descriptors, levels);
    EXPECT_FALSE(Drop(new DD_DragFile(UT_String("/t/Broken.zvx"), FileDropCopy(bytes),
                                      static_cast<uint32_t>(bytes.size()), true),
                      new DD_DragTemplateFileDescriptor(), true, 0, 0));
    // Even the first, readable level is not placed.
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(set.GetCommandHistory()->IsUndoEmpty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Broken.zvx"), std::string::npos) << alerts[0];
}
