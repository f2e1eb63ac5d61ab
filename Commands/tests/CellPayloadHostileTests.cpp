#include "TestPaths.h"
#include "support/CommandTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "Files/CMemFile.h"
#include "Pasteboard/DD_GeneralPasteboard.h"
#include "Pasteboard/DD_MemoryPasteboard.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

void PutWord(Bytes& bytes, size_t at, uint32_t word)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
}

// A header for one vector column followed by any object, tagged.
Bytes HeaderThen(const CPersistentObjBase& object, int32_t levelId)
{
    auto archive = NewArchive();
    *archive << uint32_t(1) << uint32_t(1) << uint32_t(1) << int32_t(0) << uint32_t(1) << levelId;
    archive->WriteObject(&object);
    return WrittenBytes(*archive);
}

struct HostileCase {
    const char* name;
    // Spoils the bytes of a good copy of one column of two frames.
    std::function<void(Bytes&, CommandFixture&)> spoil;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const HostileCase kHostileCases[] = {
    {"Empty", [](Bytes& bytes, auto&) { bytes.clear(); }},
    {"CutInsideTheCounts", [](Bytes& bytes, auto&) { bytes.resize(3); }},
    {"NoColumns", [](Bytes& bytes, auto&) { PutWord(bytes, 0, 0); }},
    {"AllTheColumnsThereCanBe", [](Bytes& bytes, auto&) { PutWord(bytes, 0, 0xFFFFFFFFu); }},
    {"MillionsOfFrames", [](Bytes& bytes, auto&) { PutWord(bytes, 4, 0x7FFFFFFFu); }},
    {"MoreKindsThanColumns", [](Bytes& bytes, auto&) { PutWord(bytes, 8, 2); }},
    {"AnUnknownKind", [](Bytes& bytes, auto&) { PutWord(bytes, 12, 9); }},
    {"FewerIdsThanColumns", [](Bytes& bytes, auto&) { PutWord(bytes, 16, 0); }},
    {"HeaderOnly", [](Bytes& bytes, auto&) { bytes.resize(24); }},
    {"AnUnknownClassTag", [](Bytes& bytes, auto&) { bytes[24] = 0xFF, bytes[25] = 0x7F; }},
    {"CutInsideTheColumn", [](Bytes& bytes, auto&) { bytes.resize(bytes.size() - 3); }},
    {"AColumnClaimingMillionsOfCells", [](Bytes& bytes, auto&) { PutWord(bytes, 26, 0x7FFFFFF0u); }},
    {"AWholeLevelInPlaceOfTheCells",
     [](Bytes& bytes, CommandFixture& f) { bytes = HeaderThen(*f.a, f.a->GetLevelId()); }},
};

class CellPayloadHostileTests : public CommandFixture, public ::testing::WithParamInterface<HostileCase> {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        previous = DD_SetGeneralPasteboard(&pasteboard);
    }
    void TearDown() override { DD_SetGeneralPasteboard(previous); }

    DD_MemoryPasteboard pasteboard;
    DD_Pasteboard* previous = nullptr;
};

// Bytes from the pasteboard are refused whole: nothing is pasted, no level is
// made, the history keeps what it had.
TEST_P(CellPayloadHostileTests, ADamagedPayloadPastesNothing)
{
    ASSERT_TRUE(DC_CopyCommand::CopyToPasteboard(Range({0, 0}, {1, 0})));
    Bytes bytes = *DC_ClipboardUtils_dataForType(DC_ClipboardUtils_dopeObjectType());
    GetParam().spoil(bytes, *this);

    DC_CellRangePayload payload;
    EXPECT_FALSE(DC_ParseCellRangePayload(bytes, payload));

    // An edit already in the history must survive the failed paste.
    a->SetCellNote(1, "kept");
    const Bytes before = Saved();
    DC_ClipboardUtils_declareType(DC_ClipboardUtils_dopeObjectType());
    DC_ClipboardUtils_setDataForType(bytes, DC_ClipboardUtils_dopeObjectType());
    History().Record(std::make_unique<DC_CopyCommand>(&set, 0, Cell(0, 0), 0, scene->GetSceneId()), "Earlier");
    EXPECT_EQ(DC_PasteCellsFromPasteboard(&set, Cell(0, 1), 0, 0), DC_PasteResult::kNothingToPaste);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(History().GetUndoCount(), 1u);

    DC_PasteCommand paste(&set, 1, bytes, Cell(0, 1), 0, DS_CellRange(), 0, scene->GetSceneId());
    EXPECT_EQ(paste.Execute(), nullptr);
    EXPECT_EQ(Saved(), before);
}

INSTANTIATE_TEST_SUITE_P(Payloads, CellPayloadHostileTests, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Cell data that passes the payload's checks but cannot be read into the
// target (found by the fuzzer, which knows none of the drawing's content
// class): the paste is refused and takes back the cells it had cleared, so
// the document is as it was.
TEST(CellPayloadHostile, CellDataThatDoesNotReadIsTakenBackWhole)
{
    const std::string seed =
        TestSourceDir() + "/Commands/fuzz/corpus/CellPayloadFuzzer/one_cell_with_content";
    std::FILE* in = std::fopen(seed.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    Bytes bytes;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in))
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    // The seed's drawing is the fixtures' vector content, which the other
    // tests of this program register; a class tag nothing registers keeps it
    // unreadable whatever ran before.
    const size_t contentTag = 40;
    ASSERT_GT(bytes.size(), contentTag + 1);
    ASSERT_EQ(bytes[contentTag] | bytes[contentTag + 1] << 8, DB_ClassId<FxVectorDrawing>::value);
    bytes[contentTag] = 0xFF, bytes[contentTag + 1] = 0x7F;

    CAnimationSetObj set;
    auto owned = std::make_unique<CDopeSheetObj>();
    const int32_t sceneId = set.NewSceneId();
    owned->Init(sceneId, "Bare", set.GetPaletteList());
    CDopeSheetObj* scene = owned.get();
    set.AddScene(owned.release(), -1);
    AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("Pencil", scene->NewLevelId());
    scene->AddLevel(level);
    level->SetCellDrawing("1", 0);

    const Bytes before = SavedBytes(set);
    DS_CellRange overwrite;
    overwrite.mode = 2;
    DC_PasteCommand paste(&set, 0, bytes, AS_DopeSheetCellIterator(scene, scene->GetDSCompositionOrder()), 0,
                          overwrite, 0, sceneId);
    EXPECT_EQ(paste.Execute(), nullptr);
    EXPECT_EQ(SavedBytes(set), before);
}
