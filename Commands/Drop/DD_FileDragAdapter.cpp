/*
 * Turns one dragged file into dope-sheet content. DropOnCells routes by descriptor kind. A movie
 * or template dropped into new columns without link goes whole to the installed Flash importer or
 * template reader. Otherwise MakeLevel builds a level for new columns, or the level under the
 * column is used, and Place dispatches by the level's class to DropImage, DropMedia or DropSound.
 * A placed file is then recorded by RecordNewLevel or RecordCells, each adding one undo entry when
 * a project is given. The template reader and Flash importer are process-wide hooks kept in
 * function-local statics and set through DD_SetTemplateReader and DD_SetFlashImporter.
 */
#include "Drop/DD_FileDragAdapter.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cells/AS_CellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DS_CellRange.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "Files/DD_LocalFileCopy.h"
#include "Interface/MessagePanel.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Levels/DD_DragLevelDescriptor.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"
#include "Archive/DB_Archive.h"
#include "Files/CDiskFile.h"

#include <fcntl.h>
#include <vector>

namespace {

// A function-local static, so the hook exists at first use whatever the static initialization
// order. It stays empty until DD_SetTemplateReader installs one, and DropTemplate returns false
// while it is empty.
DD_TemplateReader& FileDragAdapterTemplateReader()
{
    static DD_TemplateReader reader;
    return reader;
}

// Same pattern for the Flash hook; ImportFlash returns false while it is empty.
DD_FlashImporter& FileDragAdapterFlashImporter()
{
    static DD_FlashImporter importer;
    return importer;
}

// A missing descriptor matches no kind, so a drop without one falls through every branch that
// tests the kind.
bool FileDragAdapterIs(const DD_DragFileDescriptor* descriptor, const DD_DragObjectType& kind)
{
    return descriptor && descriptor->IsA(kind);
}

// Scene id for the undo commands: the project's current scene when there is one, else the scene
// dropped into.
int32_t FileDragAdapterCurrentSceneId(CAnimationSetObj* set, CDopeSheetObj& scene)
{
    CDopeSheetObj* current = set->GetCurrentScene();
    return current ? current->GetSceneId() : scene.GetSceneId();
}

// Whether every dragged level's head reads as a level of its kind, tried on
// the side before the scene is touched.
bool FileDragAdapterHeadsMakeLevels(DD_DragLevelDescriptorList& descriptors, DD_DragLevelList& levels,
                                    double frameRate)
{
    // Walks both lists in step up to the shorter count, so extra entries in the longer list are
    // never tried; a null descriptor or a head that is no data store fails the whole template.
    for (int32_t i = 0; i < descriptors.GetCount() && i < levels.GetCount(); ++i) {
        const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors.GetAt(i));
        DD_DragLevel* level = levels.GetAt(i);
        auto* head = level ? dynamic_cast<DD_DragDataStore*>(level->GetHead()) : nullptr;
        if (!descriptor || !head)
            return false;
        // Rewinding before and after the trial lets the real drop read each head again from its
        // start.
        head->Rewind();
        // The trial level is built with id 0 and freed at the end of the iteration; only whether
        // it could be built counts.
        const std::unique_ptr<AS_DopeSheetLevelObj> trial(
            DD_CellItrDragAdapter::CreateLevel(*descriptor, *head, 0, frameRate));
        head->Rewind();
        if (!trial)
            return false;
    }
    return true;
}

// A critical alert with no title and one OK button.
void FileDragAdapterAlert(const char* message)
{
    MessagePanel_runCriticalAlert(nullptr, message, "OKButton");
}

} // namespace

// Replaces any reader set before; an empty function turns template drops off.
void DD_SetTemplateReader(DD_TemplateReader reader)
{
    FileDragAdapterTemplateReader() = std::move(reader);
}

void DD_SetFlashImporter(DD_FlashImporter importer)
{
    FileDragAdapterFlashImporter() = std::move(importer);
}

DD_FileDragAdapter::DD_FileDragAdapter(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor,
                                       uint32_t operationMask)
    : DD_DragObject(data, descriptor, operationMask)
{
}

DD_FileDragAdapter::~DD_FileDragAdapter() = default;

bool DD_FileDragAdapter::DropOnCells(CDopeSheetObj* scene, AS_CompositionOrder* order, DD_DropReceiver* receiver,
                                     DS_CellRange* result, bool newColumns, int column, int frame, bool asChild,
                                     CAnimationSetObj* animationSet)
{
    // Data and descriptor are only cast here; without a file, scene, order or result nothing
    // changes and the drop fails.
    auto* file = dynamic_cast<DD_DragFile*>(GetData());
    const auto* descriptor = dynamic_cast<const DD_DragFileDescriptor*>(GetDescriptor());
    if (!file || !scene || !order || !result)
        return false;
    const bool isTemplate = FileDragAdapterIs(descriptor, DD_DragTemplateFileDescriptor::GetClassType());
    // The movie and template tests come first and only without link in new columns; with link set,
    // either kind falls through and becomes a linked level.
    if (FileDragAdapterIs(descriptor, DD_DragMovieFileDescriptor::GetClassType()) && !result->link && newColumns)
        return ImportFlash(scene, animationSet);
    if (isTemplate && !result->link && newColumns)
        return DropTemplate(scene, order, receiver, result, true, column, frame, asChild, animationSet);

    AS_DopeSheetLevelObj* level = nullptr;
    // A new level is added to the scene before anything is placed in it, so a failed placement
    // below must remove it again.
    if (newColumns) {
        level = MakeLevel(*scene, result->link != 0, animationSet);
        scene->AddLevel(level);
    } else {
        // A column out of range gives no level, which Place turns into 0 placed frames.
        level = column >= 0 && column < order->GetCount() ? order->GetLevelAt(column) : nullptr;
        // A template dropped on no level or on a level that is not a media link is read as a
        // template into the existing columns; on a media link level it is linked as media.
        if ((!level || !dynamic_cast<AS_MediaLinkLevelObj*>(level)) && isTemplate && !result->link)
            return DropTemplate(scene, order, receiver, result, false, column, frame, asChild, animationSet);
    }

    // A file never pushes cells down.
    DS_CellRange placement = *result;
    // The copy leaves the caller's result unchanged; only RecordCells sees the adjusted mode.
    if (placement.mode == 1)
        placement.mode = 2;
    // Place answers the number of frames filled, and 0 also for a null level.
    const int32_t placed = Place(level, frame);
    if (placed == 0) {
        // Removing the new level takes back the AddLevel above, so a failed drop leaves the scene
        // as it was.
        if (newColumns && level)
            scene->RemoveLevel(level->GetLevelId(), 1);
        return false;
    }
    // Undo records either the new level or the added cells, never both.
    if (newColumns)
        RecordNewLevel(animationSet, *scene, *order, *level, column, asChild);
    else
        RecordCells(animationSet, *scene, *order, placement, column, frame, placed);
    return true;
}

AS_DopeSheetLevelObj* DD_FileDragAdapter::MakeLevel(CDopeSheetObj& scene, bool link, CAnimationSetObj* animationSet)
{
    const auto* file = static_cast<const DD_DragFile*>(GetData());
    const auto* descriptor = dynamic_cast<const DD_DragFileDescriptor*>(GetDescriptor());
    const int32_t id = scene.NewLevelId();
    // The level name comes from the file's title, made unique within the scene.
    const UT_String name = scene.MakeUniqueLevelName(UT_GetFileTitle(file->GetFileName(), false));
    // With link set, a file of any kind becomes a media link level.
    if (link)
        return AS_CreateMediaLinkLevel(name, id);
    if (FileDragAdapterIs(descriptor, DD_DragSoundFileDescriptor::GetClassType())) {
        // The current project is preferred over the one passed in.
        CAnimationSetObj* project = CAnimationSetObj_GetCurrent();
        if (!project)
            project = animationSet;
        // A project still without settings has no rate: the default one.
        const int32_t rate = project ? project->GetFrameRate() : 0;
        // A rate of 0 or less, as with no project at all, becomes 24 frames per second.
        return AS_CreateSoundLevel(name, id, rate > 0 ? rate : 24.0);
    }
    if (FileDragAdapterIs(descriptor, DD_DragImageFileDescriptor::GetClassType()))
        return AS_CreateBitmapLevel(name, id);
    if (FileDragAdapterIs(descriptor, DD_DragMovieFileDescriptor::GetClassType()))
        return AS_CreateMediaLinkLevel(name, id);
    // A file of any other kind yields no level.
    return nullptr;
}

int32_t DD_FileDragAdapter::Place(AS_DopeSheetLevelObj* level, int32_t frame)
{
    // The level's class decides; a file the level cannot take says so.
    if (auto* bitmaps = dynamic_cast<AS_BitmapLevelObj*>(level)) {
        const int32_t placed = DropImage(*bitmaps, frame);
        if (placed == 0)
            FileDragAdapterAlert("Cannnot drop Bitmap Sequence here !");
        return placed;
    }
    if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(level)) {
        const int32_t placed = DropMedia(*media, frame);
        if (placed == 0)
            FileDragAdapterAlert("Cannnot drop Media Sequence here !");
        return placed;
    }
    if (auto* sounds = dynamic_cast<AS_SoundLevel*>(level)) {
        const int32_t placed = DropSound(*sounds, frame);
        if (placed == 0)
            FileDragAdapterAlert("Cannnot drop Sound Sequence here !");
        return placed;
    }
    // A null level or one of no handled class places nothing and shows no alert.
    return 0;
}

int32_t DD_FileDragAdapter::DropImage(AS_BitmapLevelObj& level, int32_t frame)
{
    // Negative frames are refused, and so is a cell that already holds a drawing, so an image
    // never replaces an existing one.
    if (frame < 0)
        return 0;
    if (const AS_DopeSheetDrawingObj* cell = level.GetDrawingAt(frame); cell && cell->GetDrawing())
        return 0;
    // The bitmap is loaded before any cell is made, so a failed read leaves the level untouched.
    auto bitmap = std::make_unique<BM_ZVXBitmap>();
    try {
        const DD_LocalFileCopy local(*static_cast<const DD_DragFile*>(GetData()));
        // An image that does not read is a failed drop, not an empty cell.
        if (!bitmap->LoadFromFile(local.GetPath()))
            return 0;
    } catch (...) {
        // An exception from making the local copy or from loading also counts as a failed drop.
        return 0;
    }
    // The frame gets a new drawing name first; the cell made by that is then fetched to attach the
    // bitmap.
    level.SetCellDrawing(level.NextDrawingName(), frame);
    AS_DopeSheetDrawingObj* cell = level.GetDrawingAt(frame);
    if (!cell)
        return 0;
    // release() keeps the unique_ptr from freeing the bitmap once it is handed to the drawing
    // object.
    cell->SetDrawing(new GR_BitmapDrawingObj(bitmap.release()));
    // An image always fills exactly one frame.
    return 1;
}

int32_t DD_FileDragAdapter::DropMedia(AS_MediaLinkLevelObj& level, int32_t frame)
{
    const auto* file = static_cast<const DD_DragFile*>(GetData());
    // Media is linked at the dragged file's own path, not through a local copy.
    auto* media = new AS_MediaObj(file->GetPath());
    // The descriptor is copied for the media object; with none to copy, a plain
    // DD_DragFileDescriptor is given instead.
    DD_DragFileDescriptor* kind = DD_CopyFileDescriptor(dynamic_cast<const DD_DragFileDescriptor*>(GetDescriptor()));
    media->SetDescriptor(kind ? kind : new DD_DragFileDescriptor());
    // The frame count is whatever LinkMediaObject answers.
    return level.LinkMediaObject(media, frame, -1);
}

int32_t DD_FileDragAdapter::DropSound(AS_SoundLevel& level, int32_t frame)
{
    try {
        // The import copies the sound at once, so the local copy can go.
        const DD_LocalFileCopy local(*static_cast<const DD_DragFile*>(GetData()));
        return level.ImportSound(local.GetPath(), frame);
    } catch (...) {
        // An exception from the copy or the import means 0 frames, so Place shows the sound alert.
        return 0;
    }
}

bool DD_FileDragAdapter::ImportFlash(CDopeSheetObj* scene, CAnimationSetObj* animationSet)
{
    const DD_FlashImporter& importer = FileDragAdapterFlashImporter();
    if (!importer)
        return false;
    const auto* file = static_cast<const DD_DragFile*>(GetData());
    try {
        const DD_LocalFileCopy local(*file);
        // With a project, success means the importer answered a command, which becomes one undo
        // entry.
        if (animationSet) {
            std::unique_ptr<UT_Command> undo = importer(local.GetPath(), file->GetFileName(), animationSet, scene);
            if (!undo)
                return false;
            animationSet->GetCommandHistory()->AddUndo(std::move(undo), "Import Flash movie");
            return true;
        }
        // Without a project the name passed has its extension replaced by an empty one, the
        // importer's answer is ignored, and success means the scene holds at least one level
        // afterwards.
        importer(local.GetPath(), UT_ReplaceExtension(file->GetFileName(), UT_String("")), nullptr, scene);
        return scene->GetLevelCount() > 0;
    } catch (...) {
        return false;
    }
}

bool DD_FileDragAdapter::DropTemplate(CDopeSheetObj* scene, AS_CompositionOrder* order, DD_DropReceiver* receiver,
                                      DS_CellRange* result, bool newColumns, int column, int frame, bool asChild,
                                      CAnimationSetObj* animationSet)
{
    const DD_TemplateReader& reader = FileDragAdapterTemplateReader();
    const auto* file = dynamic_cast<const DD_DragFile*>(GetData());
    // With no reader installed or no file, the drop fails without the template alert.
    if (!reader || !file)
        return false;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    std::unique_ptr<DD_DragLevelList> levels;
    bool read = false;
    try {
        if (file->HasContents()) {
            // Read from the bytes that came with the drag, never from disk.
            DD_DragDataStore store(file->CopyContents(), file->GetSize());
            read = reader(store.GetArchive(), descriptors, levels);
        } else {
            // Without carried bytes the template is opened read-only from the file's path.
            DB_Archive archive(CDiskFile::OpenFile(file->GetPath(), O_RDONLY), DB_Archive::kModeFile);
            read = reader(archive, descriptors, levels);
        }
    } catch (...) {
        // A throwing reader counts the same as an unreadable template.
        read = false;
    }
    if (!read || !descriptors || !levels) {
        RefuseTemplate("DD_TemplateUnreadable");
        return false;
    }
    // A cell drop keeps the levels placed before one that fails; a template
    // is a file, and is taken whole or not at all.
    if (!FileDragAdapterHeadsMakeLevels(*descriptors, *levels, animationSet ? animationSet->GetFrameRate() : 24.0)) {
        RefuseTemplate("DD_DropPayloadDamaged");
        return false;
    }
    // The lists pass to the inner adapter through release(), so both unique_ptrs are empty after
    // this line.
    DD_CellItrDragAdapter adapter(levels.release(), descriptors.release(), DD_OperationAll);
    if (adapter.Drop(animationSet, scene, order, receiver, result, newColumns, column, frame, asChild))
        return true;
    // The inner adapter's own refusal key is shown when it has one, else the damaged-payload key.
    RefuseTemplate(adapter.GetRefusal() ? adapter.GetRefusal() : "DD_DropPayloadDamaged");
    return false;
}

// One message for every template that is not dropped: which file, and why.
void DD_FileDragAdapter::RefuseTemplate(const char* reasonKey)
{
    const auto* file = static_cast<const DD_DragFile*>(GetData());
    // The reason arrives as a key and is localized here, so callers pass keys such as
    // DD_TemplateUnreadable rather than text.
    MessagePanel_runCriticalAlert("DD_TemplateNotDroppedTitle", "DD_TemplateNotDropped", "OKButton", nullptr,
                                  nullptr,
                                  {file->GetFileName().str(), UT_String::Localized(reasonKey).str()});
}

void DD_FileDragAdapter::RecordNewLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                        AS_CompositionOrder& order, AS_DopeSheetLevelObj& level, int column,
                                        bool asChild)
{
    // An order other than the scene's own DS composition order counts as scene planning; the flag
    // steers reparenting, the move and the undo command.
    const bool scenePlanning = &order != static_cast<AS_CompositionOrder*>(scene.GetDSCompositionOrder());
    const int32_t id = level.GetLevelId();
    int32_t parent = -1;
    // As a child, the parent is the node under the column itself; otherwise it is that node's
    // parent, if any, so the new level becomes its sibling.
    if (asChild)
        parent = order.GetNodeKey(order.GetNodeAt(column));
    else if (column >= 0 && column < order.GetCount()) {
        const int32_t parentNode = order.GetParentNode(order.GetNodeAt(column));
        if (parentNode >= 0)
            parent = order.GetNodeKey(parentNode);
    }
    int32_t position = order.FindPosition(id);
    // Reparenting can move the level, so its position is looked up again afterwards.
    if (scenePlanning && parent != -1) {
        order.ReparentAt(position, order.FindPosition(parent));
        position = order.FindPosition(id);
    }
    // A child stays where reparenting put it; any other level moves to the dropped column unless
    // it is already there.
    if (!asChild && position != column && column >= 0 && column < order.GetCount())
        order.MoveAt(position, column, !scenePlanning);
    // With no project, nothing is notified or recorded, as when a media scene loads its file.
    if (!animationSet)
        return;
    if (AS_DopeSheetNotifProxy* proxy = animationSet->GetDopeSheetNotifProxy())
        proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelAdded, &level, 0);
    // The undo entry removes this one level id again.
    animationSet->GetCommandHistory()->AddUndo(
        std::make_unique<DC_RemoveLevelCommand>(animationSet, 1, FileDragAdapterCurrentSceneId(animationSet, scene),
                                                std::vector<int32_t>{id}, scenePlanning ? 1 : 0),
        "Drop Elements");
}

void DD_FileDragAdapter::RecordCells(CAnimationSetObj* animationSet, CDopeSheetObj& scene, AS_CompositionOrder& order,
                                     const DS_CellRange& result, int column, int frame, int32_t count)
{
    if (!animationSet)
        return;
    const bool scenePlanning = &order != static_cast<AS_CompositionOrder*>(scene.GetDSCompositionOrder());
    // The range spans count frames down one column, e.g. frame 10 and count 3 give frames 10 to
    // 12.
    AS_CellIterator cells(&scene, &order, {frame, column}, {frame + count - 1, column});
    cells.SetCell(frame, column);
    if (AS_DopeSheetNotifProxy* proxy = animationSet->GetDopeSheetNotifProxy())
        proxy->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged,
                                         order.GetLevelAt(column), 0, cells);
    // No undo is recorded when no remove-cells maker is installed or it answers null; the
    // notification above has still been sent.
    if (const DD_RemoveCellsCommandMaker& maker = DD_GetRemoveCellsCommandMaker()) {
        if (std::unique_ptr<UT_Command> undo = maker(animationSet, 1, cells, result, scenePlanning ? 1 : 0,
                                                     FileDragAdapterCurrentSceneId(animationSet, scene)))
            animationSet->GetCommandHistory()->AddUndo(std::move(undo), "Drop Elements");
    }
}
