// The level tags of a scene's columns and the placement of file drops.

#include "support/SceneTestSupport.h"

#include "Cells/AS_CellIterator.h"
#include "Drop/DD_FileDropMode.h"
#include "Drop/DD_SceneLevelTags.h"
#include "Drop/DS_CellRange.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"

#include <gtest/gtest.h>

namespace {

// Wraps a common vector drawing level under the template kind, so one class stands for the peg,
// vector, media link and bitmap columns, which differ only in Kind.
template <int32_t Kind> class FxKindLevel : public FxLevel<AS_CommonDrawingLevel, Kind> {
public:
    FxKindLevel(int32_t id, const char* name)
        : FxLevel<AS_CommonDrawingLevel, Kind>(id, new AS_CommonVectorDrawingLevel(name))
    {
    }
};

class DropTagTests : public ::testing::Test {
protected:
    void SetUp() override { scene = NewScene(1); }
    void Add(AS_DopeSheetLevelObj* level) { scene->AddLevel(level); }
    std::string Tags(AS_CompositionOrder* order)
    {
        // Tags walks the scene's cells in the given composition order and returns DD_GetLevelTags'
        // string for them.
        const AS_CellIterator cells(scene.get(), order, {3, 1}, {4, 1});
        return DD_GetLevelTags(cells);
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
};

TEST_F(DropTagTests, ColumnTagsFollowTheDisplayOrder)
{
    EXPECT_EQ(Tags(scene->GetSPCompositionOrder()), "");
    Add(new FxKindLevel<kAS_PegKind>(scene->NewLevelId(), "P"));
    Add(new FxKindLevel<kAS_VectorKind>(scene->NewLevelId(), "V"));
    Add(new FxSoundLevel(scene->NewLevelId(), new AS_CommonSoundLevel()));
    Add(new FxKindLevel<kAS_MediaLinkKind>(scene->NewLevelId(), "M"));
    Add(new FxKindLevel<kAS_BitmapKind>(scene->NewLevelId(), "B"));
    Add(new FxCameraLevel(scene->NewLevelId(), new AS_CommonCameraLevel()));
    // The scene-planning order shows every kind, newest on top; the exposure
    // sheet's shows no pegs or cameras.
    EXPECT_EQ(Tags(scene->GetSPCompositionOrder()), "CAMBMPMMLSNDVECPEG");
    EXPECT_EQ(Tags(scene->GetDSCompositionOrder()), "VECSNDMMLBMP");
}

// `link` becomes the third DS_CellRange constructor argument, and `mode` is the mode expected
// after adjustment.
struct ModeCase {
    std::function<DD_DragObjectDescriptor*()> make;
    bool link;
    bool newColumns;
    int column; // 0 vector, 1 media link, 5 none
    int32_t mode;
};

TEST_F(DropTagTests, FileDropModes)
{
    Add(new FxKindLevel<kAS_VectorKind>(scene->NewLevelId(), "V"));
    Add(new FxKindLevel<kAS_MediaLinkKind>(scene->NewLevelId(), "M"));
    auto movie = [] { return new DD_DragMovieFileDescriptor(); };
    auto templ = [] { return new DD_DragTemplateFileDescriptor(); };
    auto image = [] { return new DD_DragImageFileDescriptor(); };
    auto level = [] { return new DD_DragVectorLevelDescriptor(1); };
    auto none = []() -> DD_DragObjectDescriptor* { return nullptr; };
    const ModeCase cases[] = {
        {movie, false, true, 0, 1}, // a Flash movie imported into new columns
        {movie, true, true, 0, 2},  {movie, false, false, 0, 2},
        {templ, false, true, 0, 1}, {templ, true, true, 0, 2},
        {templ, false, false, 0, 1}, {templ, false, false, 5, 1},
        {templ, false, false, 1, 2}, // onto a media link it is linked
        {image, false, true, 0, 2}, {image, false, false, 1, 2},
        {level, false, true, 0, 2},  {none, false, false, 0, 2},
    };
    for (const ModeCase& c : cases) {
        std::unique_ptr<DD_DragObjectDescriptor> descriptor(c.make());
        // Every case starts from the same range, differing only in that third argument.
        DS_CellRange result(1, 0, c.link ? 1 : 0);
        DD_AdjustFileDropMode(result, c.newColumns, scene->GetDSCompositionOrder(), descriptor.get(), c.column, 0);
        EXPECT_EQ(result.mode, c.mode) << (descriptor ? descriptor->GetType() : "none") << " link " << c.link
                                       << " new " << c.newColumns << " column " << c.column;
    }
    // Only insert turns into overwrite.
    DS_CellRange result(1, 0, 0);
    result.mode = 7;
    DD_DragImageFileDescriptor image2;
    // With mode 7, an image drop keeps 7, and a null composition order is accepted.
    DD_AdjustFileDropMode(result, false, nullptr, &image2, 0, 0);
    EXPECT_EQ(result.mode, 7);
}

} // namespace
