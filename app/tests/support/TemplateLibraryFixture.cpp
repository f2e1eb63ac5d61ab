/*
 * Writes a template library through the engine. It makes the "Walks" and "Runs" folders, then a
 * project with a second scene. It renames and exposes the first drawing level of each scene and
 * packs each one as a vector descriptor with a single run, together with the level's drag head and
 * copied cells. Both are written into one template file. SetGlobalTemplateFolder separately stores
 * a folder, as file URL text, in a defaults plist under a config root.
 */
#include "TemplateLibraryFixture.h"

#include "ProjectOnItsOwn.h"

#include "Archive/DB_Archive.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Preferences/FileURLText.h"
#include "Project/CAnimationSetObj.h"
#include "PropertyList/PlistValue.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"

#include <filesystem>
#include <vector>

namespace {

// The level renamed and exposed with `drawings` from frame 1, added to the
// template's lists as the exposure sheet drags it: its head and its cells.
void AddLevel(AS_DrawingLevelObj& level, const char* name, const std::vector<const char*>& drawings,
              DD_DragLevelDescriptorList& descriptors, DD_DragLevelList& levels)
{
    level.SetName(UT_String(name));
    const auto count = int32_t(drawings.size());
    for (int32_t frame = 0; frame < count; ++frame)
        level.SetCellDrawing(UT_String(drawings[size_t(frame)]), frame);
    // Depth 1 and one run (0, count), so Walk's four drawings give the run (0, 4).
    auto* descriptor = new DD_DragVectorLevelDescriptor(1);
    descriptor->AddRun(0, count);
    descriptors.Add(descriptor, true);
    auto* dragged = new DD_DragLevel();
    dragged->SetHead(level.CreateDragData(), true);
    // CopyCells(0, count) covers exactly the frames just exposed.
    dragged->Add(level.CopyCells(0, count), true);
    levels.Add(dragged, true);
}

} // namespace

bool WriteTemplateLibrary(const std::string& folder, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(folder) / "Walks", error);
    fs::create_directories(fs::path(folder) / "Runs", error);
    if (error) {
        why = "the catalogs were not made: " + error.message();
        return false;
    }
    ProjectOnItsOwn project;
    if (!project.New(why))
        return false;
    CCorvaneDocImp& doc = project.doc;
    CAnimationSetObj* set = doc.GetAnimationSet();
    // The second element comes from a scene of its own: a new scene's
    // default drawing level.
    auto* second = new CDopeSheetObj();
    second->Init(set->NewSceneId(), "Second", set->GetPaletteList());
    second->CreateDefaultLevels(640, 480);
    set->AddScene(second, -1);
    // Each scene's first drawing level is used, so Walk comes from scene 0 and Shadow from the new
    // scene.
    AS_DrawingLevelObj* walk = FirstDrawingLevel(set->GetSceneAt(0));
    AS_DrawingLevelObj* shadow = FirstDrawingLevel(second);
    if (!walk || !shadow) {
        why = "a scene has no drawing level";
        return false;
    }
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels;
    AddLevel(*walk, "Walk", {"w1", "w2", "w3", "w4"}, descriptors, levels);
    AddLevel(*shadow, "Shadow", {"s1", "s2"}, descriptors, levels);
    {
        DB_Archive archive;
        archive.OpenDiskFile(UT_String((fs::path(folder) / "Walks" / "walk.zvx").string()), true);
        TB_ZarvonixTemplateWriter writer(archive, TB_ZarvonixTemplateWriter::HeaderText(), "(c) Studio", "Ada",
                                         TB_ZarvonixTemplateWriter::CurrentVersion(), &descriptors, &levels, true);
    }
    doc.Close();
    return true;
}

bool SetGlobalTemplateFolder(const std::string& config, const std::string& folder)
{
    const std::filesystem::path plist = std::filesystem::path(config) / "Quenlo" / "Quenlo.plist";
    std::error_code error;
    std::filesystem::create_directories(plist.parent_path(), error);
    const std::optional<std::string> url = FileURLText_FromPath(folder);
    // Fails when the folders could not be made or the path has no URL form.
    if (error || !url)
        return false;
    NSUserDefaultsRef defaults(plist);
    // Stores under the key "Template" a dictionary whose only entry, GlobalTemplateFolder, holds
    // the URL text. The result is whether synchronize succeeded.
    defaults.setObject(PlistValue(PlistValue::Dictionary{{"GlobalTemplateFolder", PlistValue(*url)}}), "Template");
    return defaults.synchronize();
}
