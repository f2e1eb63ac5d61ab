#pragma once

#include "Descriptors/DD_DragObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class AS_BitmapLevelObj;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_MediaLinkLevelObj;
class AS_SoundLevel;
class CAnimationSetObj;
class CDopeSheetObj;
class DB_Archive;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DropReceiver;
class UT_Command;
class UT_String;
struct DS_CellRange;

// Reads a template file's header and, when it is valid, its descriptor list
// and level list (the template library installs it). False for a file that
// is no template.
using DD_TemplateReader =
    std::function<bool(DB_Archive& archive, std::unique_ptr<DD_DragLevelDescriptorList>& descriptors,
                       std::unique_ptr<DD_DragLevelList>& levels)>;
void DD_SetTemplateReader(DD_TemplateReader reader);

// Imports a Flash movie (the Flash library installs it): into the project's
// current scene with its progress window, answering the command that undoes
// it, or straight into `scene` when there is no project. Null when nothing was
// imported (with a project).
using DD_FlashImporter = std::function<std::unique_ptr<UT_Command>(
    const UT_String& path, const UT_String& name, CAnimationSetObj* animationSet, CDopeSheetObj* scene)>;
void DD_SetFlashImporter(DD_FlashImporter importer);

// The drag object of one dragged file: an image, a sound, a Flash movie, a
// template or any other file. Dropped onto cells it becomes a level of its
// kind, goes into the column under the drop, or is imported whole, and the
// change is recorded as one undoable entry.
class DD_FileDragAdapter : public DD_DragObject {
public:
    // Wraps what arrived: a dragged file and its file descriptor (takes both).
    DD_FileDragAdapter(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, uint32_t operationMask);
    ~DD_FileDragAdapter() override;

    // True when the file was placed or imported. A file that cannot go
    // where it was dropped shows its alert (images, media, sounds) and
    // changes nothing.
    bool DropOnCells(CDopeSheetObj* scene, AS_CompositionOrder* order, DD_DropReceiver* receiver, DS_CellRange* result,
                     bool newColumns, int column, int frame, bool asChild, CAnimationSetObj* animationSet);
    bool DropTemplate(CDopeSheetObj* scene, AS_CompositionOrder* order, DD_DropReceiver* receiver, DS_CellRange* result,
                      bool newColumns, int column, int frame, bool asChild, CAnimationSetObj* animationSet);
    // Each answers the frames the file takes in the level, 0 when it cannot
    // go there (also when the file does not read).
    int32_t DropImage(AS_BitmapLevelObj& level, int32_t frame);
    int32_t DropMedia(AS_MediaLinkLevelObj& level, int32_t frame);
    int32_t DropSound(AS_SoundLevel& level, int32_t frame);

private:
    bool ImportFlash(CDopeSheetObj* scene, CAnimationSetObj* animationSet);
    AS_DopeSheetLevelObj* MakeLevel(CDopeSheetObj& scene, bool link, CAnimationSetObj* animationSet);
    int32_t Place(AS_DopeSheetLevelObj* level, int32_t frame);
    void RefuseTemplate(const char* reasonKey);
    void RecordNewLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene, AS_CompositionOrder& order,
                        AS_DopeSheetLevelObj& level, int column, bool asChild);
    void RecordCells(CAnimationSetObj* animationSet, CDopeSheetObj& scene, AS_CompositionOrder& order,
                     const DS_CellRange& result, int column, int frame, int32_t count);
};
