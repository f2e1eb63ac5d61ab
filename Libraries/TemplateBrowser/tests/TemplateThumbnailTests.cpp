/*
 * Checks the thumbnail composer in its two modes. Large mode reads a template from a data store
 * and draws into a 128-pixel-wide recording image: a background chosen by frame count, then a
 * small and sometimes a big icon chosen by the template's level kinds; the test compares the
 * ordered list of draws. Small mode returns one named icon chosen from a node's class or, with no
 * node, from the path, or null when nothing matches. Types are registered first so templates can
 * be written and read.
 */
#include <gtest/gtest.h>

#include "RecordingImages.h"
#include "support/TemplateTestSupport.h"

#include "GraphicsContexts/GraphicsContext.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "ScratchFolder.h"
#include "Store/DD_DragDataStore.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

namespace {

using Drawn = std::vector<RecordedComposite>;

// Expected draw of a named image at x, y with source-over compositing, the mode every expected
// draw here uses.
RecordedComposite At(const char* name, float x, float y) { return {name, x, y, NSCompositeSourceOver}; }

// Copies the bytes into a new heap buffer and builds the store over that copy and its length.
std::unique_ptr<DD_DragDataStore> StoreOf(const TemplateBytes& bytes)
{
    auto* copy = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    return std::make_unique<DD_DragDataStore>(copy, uint32_t(bytes.size()));
}

// Compose(false, ...) asks for the large thumbnail of the template in the store. The draw list is
// copied out before the image is released, so the result outlives the image.
Drawn ComposeLarge(const TemplateBytes& bytes)
{
    auto store = StoreOf(bytes);
    TB_ThumbnailComposer composer("/x/t.zvx", nullptr);
    NSImageRef image = composer.Compose(false, nullptr, store.get());
    Drawn drawn = RecordingImage_of(image)->drawn;
    EXPECT_EQ(RecordingImage_of(image)->width, 128);
    BM_NSObjectRelease(image);
    return drawn;
}

class TemplateThumbnailTests : public ::testing::Test {
public:
    void SetUp() override { TemplateTestRegisterTypes(); }
};

TEST_F(TemplateThumbnailTests, LargeThumbnailsOfTemplates)
{
    struct Case {
        const char* kinds;
        int32_t frames;
        Drawn drawn;
    };
    const char* one = "combined_128x128";
    const char* many = "combined_multiplef_128x128";
    // The table shows the rules: one frame gives the single background, more than one the
    // multiple-frame background; one kind draws a single unic icon at y 11, several draw a small
    // multi icon at y 11 and a big one at y 51. Repeated letters count once (vv draws like v), and
    // m adds nothing of its own (mv draws like v, m alone only the background).
    const Case cases[] = {
        {"v", 1, {At(one, 0, 0), At("T_Icone_unic_graphic", 0, 11)}},
        {"v", 3, {At(many, 0, 0), At("T_Icone_unic_graphic", 0, 11)}},
        {"pc", 1, {At(one, 0, 0), At("T_Icone_multi_small_1a", 0, 11), At("T_Icone_multi_big_camera", 0, 51)}},
        {"vv", 1, {At(one, 0, 0), At("T_Icone_unic_graphic", 0, 11)}},
        {"m", 1, {At(one, 0, 0)}},
        {"s", 1, {At(one, 0, 0), At("T_Icone_unic_sound", 0, 11)}},
        {"c", 1, {At(one, 0, 0), At("T_Icone_unic_camera", 0, 11)}},
        {"p", 1, {At(one, 0, 0), At("T_Icone_unic_peg", 0, 11)}},
        {"pcsv", 1, {At(one, 0, 0), At("T_Icone_multi_small_3", 0, 11), At("T_Icone_multi_big_graphic", 0, 51)}},
        {"pcs", 1, {At(one, 0, 0), At("T_Icone_multi_small_2c", 0, 11), At("T_Icone_multi_big_sound", 0, 51)}},
        {"spb", 1, {At(one, 0, 0), At("T_Icone_multi_small_2a", 0, 11), At("T_Icone_multi_big_graphic", 0, 51)}},
        {"scv", 2, {At(many, 0, 0), At("T_Icone_multi_small_2b", 0, 11), At("T_Icone_multi_big_graphic", 0, 51)}},
        {"ps", 1, {At(one, 0, 0), At("T_Icone_multi_small_1a", 0, 11), At("T_Icone_multi_big_sound", 0, 51)}},
        {"cv", 1, {At(one, 0, 0), At("T_Icone_multi_small_1b", 0, 11), At("T_Icone_multi_big_graphic", 0, 51)}},
        {"sv", 1, {At(one, 0, 0), At("T_Icone_multi_small_1c", 0, 11), At("T_Icone_multi_big_graphic", 0, 51)}},
        {"mv", 1, {At(one, 0, 0), At("T_Icone_unic_graphic", 0, 11)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " x" + std::to_string(c.frames));
        EXPECT_EQ(ComposeLarge(WriteTemplateBytes(c.kinds, "", "", c.frames)), c.drawn);
    }
    // Not a template: the background alone.
    TemplateBytes junk(60, 'x');
    EXPECT_EQ(ComposeLarge(junk), Drawn{At(one, 0, 0)});
}

TEST_F(TemplateThumbnailTests, SmallIconsByKind)
{
    ScratchFolder folder;
    // Kinds c and p: the file on disk must give the small camera icon.
    const TemplateBytes bytes = WriteTemplateBytes("cp");
    const std::string onDisk = folder.WriteFile("t.zvx", std::string(bytes.begin(), bytes.end()));
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    struct Case {
        const char* what;
        TB_Node* node;
        UT_String path;
        const char* icon;
    };
    TB_ImageFileNode image(&root, "a.png", "", "", 1, TB_Date(), "", false);
    TB_MovieFileNode movie(&root, "a.mov", "", "", 1, TB_Date(), "", false);
    TB_SoundFileNode sound(&root, "a.png", "", "", 1, TB_Date(), "", false);
    const Case cases[] = {
        {"image node", &image, "/x/a.png", "T_Icone_small_graphic"},
        {"movie node", &movie, "/x/a.mov", "T_Icone_small_graphic"},
        // The node's class decides, not its name.
        {"sound node", &sound, "/x/a.png", "T_Icone_small_sound"},
        {"sound by extension", nullptr, "/x/a.wav", "T_Icone_small_sound"},
        {"template file on disk", nullptr, UT_String(onDisk), "T_Icone_small_camera"},
        {"unknown file", nullptr, "/x/a.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Small mode needs no store: the icon comes from the node when one is given, else from the
        // path; the template case needs the real file written above, and an extension not matched
        // gives null.
        NSImageRef icon = TB_ThumbnailComposer(c.path, c.node).Compose(true, nullptr, nullptr);
        if (!c.icon)
            EXPECT_EQ(icon, nullptr);
        else
            EXPECT_EQ(icon ? RecordingImage_of(icon)->name : "", c.icon);
    }
    // Nodes hand out the same icon.
    EXPECT_EQ(RecordingImage_of(sound.GetIcon())->name, "T_Icone_small_sound");
}

} // namespace
