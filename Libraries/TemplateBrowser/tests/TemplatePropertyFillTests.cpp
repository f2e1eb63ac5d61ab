/*
 * Checks the calls a property dialog receives when it is filled from a node: the text fields in a
 * fixed order, then one row per template level with its indent and frame total, then the thumbnail
 * and a final reload. Templates are made by writing level descriptors through the template writer
 * into a data store and saving the written bytes into a scratch folder under a catalog alias root.
 * Each fill is aimed at the address of a fixture int, and the recorded window calls carrying that
 * target are picked back out. The recorded list is global, so SetUp and each loop pass clear it
 * before filling.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"
#include "support/TemplateWindowRecorder.h"

#include "Bridges/TB_PropertyBridge.h"
#include "Descriptors/DD_DragObject.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "ScratchFolder.h"
#include "Store/DD_DragDataStore.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// One level of a template as the test writes it: its kind letter (v, s, p,
// c), its depth word and its runs as skip, length pairs.
struct LevelSpec {
    char kind;
    int32_t depth;
    std::vector<int32_t> runs;
};

// Any kind letter other than v, s or p builds a camera level, so 'c' in the specs only reads well.
// The descriptor comes back as a raw new object for the caller to add to a list.
DD_DragLevelDescriptor* NewLevel(const LevelSpec& spec)
{
    DD_DragLevelDescriptor* descriptor = nullptr;
    switch (spec.kind) {
    case 'v': descriptor = new DD_DragVectorLevelDescriptor(spec.depth); break;
    case 's': descriptor = new DD_DragSoundLevelDescriptor(spec.depth); break;
    case 'p': descriptor = new DD_DragPegLevelDescriptor(spec.depth); break;
    default: descriptor = new DD_DragCameraLevelDescriptor(spec.depth); break;
    }
    // Runs are taken pairwise and a trailing odd value is dropped: {0, 10, 4, 5} adds runs (0, 10)
    // and (4, 5), and an empty list adds none.
    for (size_t i = 0; i + 1 < spec.runs.size(); i += 2)
        descriptor->AddRun(spec.runs[i], spec.runs[i + 1]);
    return descriptor;
}

std::string TemplateFileBytes(const std::vector<LevelSpec>& specs)
{
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels;
    for (const LevelSpec& spec : specs) {
        descriptors.Add(NewLevel(spec), true);
        levels.Add(new DD_DragLevel(), true);
    }
    DD_DragDataStore store;
    TB_ZarvonixTemplateWriter writer(store.GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), "(c) Studio", "Ada",
                                     TB_ZarvonixTemplateWriter::CurrentVersion(), &descriptors, &levels, true);
    const auto& data = *store.GetData();
    // The store's buffer is cut at the archive file's position, so only the bytes written are
    // returned.
    return std::string(data.begin(), data.begin() + store.GetArchive().GetFile()->GetPosition());
}

// Keeps, in recorded order, the text of each call whose target is this controller; calls aimed
// elsewhere are skipped.
std::vector<std::string> DialogCalls(void* controller)
{
    std::vector<std::string> calls;
    for (const TemplateWindowCall& call : TemplateWindowCalls()) {
        if (call.target == controller)
            calls.push_back(call.what);
    }
    return calls;
}

std::vector<std::string> LevelRows(void* controller)
{
    std::vector<std::string> rows;
    for (const std::string& call : DialogCalls(controller)) {
        // rfind from position 0 is a prefix test: only calls starting with "level " count.
        if (call.rfind("level ", 0) == 0)
            rows.push_back(call);
    }
    return rows;
}

// Expected start of a level row: the localized kind name in brackets after the given number of
// blanks; the caller appends the frame total. Title(6, "IDS_SOUND") + "7" is the row of a depth-2
// sound level with 7 frames.
std::string Title(int blanks, const char* key)
{
    return "level [" + std::string(static_cast<size_t>(blanks), ' ') + UT_String::Localized(key).c_str() + "] ";
}

class TemplatePropertyFillTests : public ::testing::Test {
public:
    void SetUp() override
    {
        // Types are registered before any template is written or read.
        TemplateTestRegisterTypes();
        TemplateWindowCalls().clear();
    }

    ScratchFolder folder;
    int dialog = 0;
    // Only the address matters: it tells this fixture's calls apart from any others.
    void* controller = &dialog;
};

TEST_F(TemplatePropertyFillTests, ATemplateListsItsLevelsIndentedByDepthWithTheirFrames)
{
    const std::vector<LevelSpec> specs = {
        {'v', 1, {0, 10, 4, 5}},
        {'s', 2, {2, 7}},
        {'p', 3, {}},
        {'c', 1, {0, INT32_MAX, 0, INT32_MAX}},
    };
    const std::string bytes = TemplateFileBytes(specs);
    folder.WriteFile("Walk.zvx", bytes);
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    auto* node = static_cast<TB_Node*>(root.AddChild(new TB_ZarvonixTemplate(
        &root, "Walk.zvx", "Ada", "(c) Studio", "1.2", uint32_t(bytes.size()), TB_Date(), false)));

    TB_PropertyController_fill(controller, node, "Global/Walk.zvx");

    const std::vector<std::string> calls = DialogCalls(controller);
    // The fields come in a fixed order; the entry at index 5 is not checked here.
    ASSERT_GE(calls.size(), 9u);
    EXPECT_EQ(calls[0], "artist Ada");
    EXPECT_EQ(calls[1], "copyright (c) Studio");
    EXPECT_EQ(calls[2], "name Walk.zvx");
    EXPECT_EQ(calls[3], "location Global/Walk.zvx");
    EXPECT_EQ(calls[4].rfind("size ", 0), 0u);
    // The size text only has to contain the byte count, so its wording and units are left open.
    EXPECT_NE(calls[4].find(std::to_string(bytes.size())), std::string::npos) << calls[4];
    EXPECT_EQ(calls[6], "version 1.2");
    EXPECT_EQ(calls[7], "date 2001");
    EXPECT_EQ(calls[8], "deleteAllItems");
    // Frames sum the run lengths of each level: 10 + 5 = 15 for the vector, 7 for the sound, 0 for
    // the peg with no runs. Depths 1, 2 and 3 indent by 0, 6 and 12 blanks.
    const std::vector<std::string> expected = {
        Title(0, "IDS_VECTOR") + "15",
        Title(6, "IDS_SOUND") + "7",
        Title(12, "IDS_PEG") + "0",
        // Two runs of 2^31 - 1 frames do not wrap.
        Title(0, "IDS_CAMERA") + "4294967294",
    };
    EXPECT_EQ(LevelRows(controller), expected);
    // The thumbnail call comes just before the closing reloadData.
    EXPECT_EQ(calls[calls.size() - 2], "thumbnail <none>");
    EXPECT_EQ(calls.back(), "reloadData");
}

TEST_F(TemplatePropertyFillTests, AHostileDepthWordIndentsNoDeeperThanTheTemplateHasLevels)
{
    struct Row {
        int32_t depth;
        int blanks;
    };
    // Each row pairs the third level's depth word with the blanks expected. Huge depths stop at 12
    // blanks, the indent of depth 3 in a three-level template; zero and negative depths give no
    // indent, as depth 1 does; depth 2 still gives 6.
    const Row rows[] = {{2000000000, 12}, {INT32_MAX, 12}, {-7, 0}, {0, 0}, {3, 12}, {2, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.depth);
        // Cleared per row so the three level rows found are only this pass's.
        TemplateWindowCalls().clear();
        // Three levels: the hostile one last.
        const std::string bytes = TemplateFileBytes({{'v', 1, {0, 1}}, {'v', 2, {0, 1}}, {'s', row.depth, {0, 1}}});
        // Each depth gets its own file name, so no pass reads a file written by another.
        const std::string name = "Deep" + std::to_string(row.depth) + ".zvx";
        folder.WriteFile(name, bytes);
        TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
        auto* node = static_cast<TB_Node*>(root.AddChild(
            new TB_ZarvonixTemplate(&root, UT_String(name), "", "", "1.2", uint32_t(bytes.size()), TB_Date(), false)));
        // An empty location is enough here; only the level rows are checked.
        TB_PropertyController_fill(controller, node, "");
        const std::vector<std::string> levels = LevelRows(controller);
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_EQ(levels[2], Title(row.blanks, "IDS_SOUND") + "1");
    }
}

TEST_F(TemplatePropertyFillTests, ATemplateHeldInMemoryIsReadFromItsBytes)
{
    TemplateLevels levels = MakeTemplateLevels("vp", 12);
    // The level and descriptor lists are released into the drag object, and the template node is
    // then built from that object, with no size or date given.
    DD_DragObject drag(levels.levels.release(), levels.descriptors.release(), DD_OperationAll);
    // No file anywhere: the template holds its image until a commit.
    TB_CatalogAliasNode root("Local", "/nowhere/at/all", true);
    auto* node = new TB_ZarvonixTemplate(&root, "New.zvx", drag, true);
    root.AddChild(node);
    // Twice: the bytes are read from their start each time.
    for (int pass = 0; pass < 2; ++pass) {
        TemplateWindowCalls().clear();
        TB_PropertyController_fill(controller, node, "Local/New.zvx");
        const std::vector<std::string> expected = {Title(0, "IDS_VECTOR") + "12", Title(0, "IDS_PEG") + "12"};
        EXPECT_EQ(LevelRows(controller), expected);
    }
}

TEST_F(TemplatePropertyFillTests, ACatalogShowsItsSizeTextAndNoLevels)
{
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    auto* catalog = new TB_CatalogNode(&root, "Walks", TB_Date(), false);
    root.AddChild(catalog);
    TB_PropertyController_fill(controller, catalog, "Global/Walks");
    const std::vector<std::string> calls = DialogCalls(controller);
    UT_String size;
    // The expected size text is the localized catalog format with no argument filled in.
    size.FormatLocalized("CATALOG_SIZE_FORMAT");
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[4], std::string("size ") + size.c_str());
    // A catalog gives no level rows.
    EXPECT_TRUE(LevelRows(controller).empty());
    EXPECT_EQ(calls.back(), "reloadData");
}

TEST_F(TemplatePropertyFillTests, NoSelectionEmptiesEveryField)
{
    TB_PropertyController_fill(controller, nullptr, "Global/Walks");
    const std::vector<std::string> expected = {
        "artist ", "copyright ", "name ", "location ", "size ", "type ", "version ",
        "date <none>", "deleteAllItems", "thumbnail <none>", "reloadData",
    };
    EXPECT_EQ(DialogCalls(controller), expected);
}

TEST_F(TemplatePropertyFillTests, AnUnreadableTemplateStillShowsItsOtherFields)
{
    struct Case {
        const char* name;
        const char* bytes;  // null: no file at all
    };
    // Text that is not a template, no file at all, and an empty file each make the level read
    // fail.
    const Case cases[] = {{"Damaged.zvx", "not a template at all"}, {"Gone.zvx", nullptr}, {"Empty.zvx", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateWindowCalls().clear();
        if (c.bytes)
            folder.WriteFile(c.name, c.bytes);
        TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
        auto* node = static_cast<TB_Node*>(root.AddChild(
            new TB_ZarvonixTemplate(&root, c.name, "Ada", "(c) Studio", "1.2", 21, TB_Date(), false)));
        TB_PropertyController_fill(controller, node, "Global");
        const std::vector<std::string> calls = DialogCalls(controller);
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls[0], "artist Ada");
        EXPECT_EQ(calls[2], std::string("name ") + c.name);
        // A failed read leaves no level rows, but the fill still runs to its reload.
        EXPECT_TRUE(LevelRows(controller).empty());
        EXPECT_EQ(calls.back(), "reloadData");
    }
}

TEST_F(TemplatePropertyFillTests, AMediaFileHasItsSizeInBytesAndNoLevels)
{
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    auto* image = static_cast<TB_Node*>(root.AddChild(
        new TB_ImageFileNode(&root, "a.png", "", "", 3000000, TB_Date(), TB_ImageFileNode::TypeText(), false)));
    TB_PropertyController_fill(controller, image, "Global/a.png");
    const std::vector<std::string> calls = DialogCalls(controller);
    ASSERT_GE(calls.size(), 7u);
    // The node's own size, 3000000, must appear in the size text; the version is empty and no
    // level rows appear.
    EXPECT_NE(calls[4].find("3000000"), std::string::npos) << calls[4];
    EXPECT_EQ(calls[6], "version ");
    EXPECT_TRUE(LevelRows(controller).empty());
}

} // namespace
