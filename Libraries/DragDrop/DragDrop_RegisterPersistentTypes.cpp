/*
 * Builds one CPersistentType per stored drag-and-drop class, pairing the class with the string it
 * is given. Each registration object is a function-local static, so it is constructed once, on the
 * first call. Repeated calls create nothing new, and the first call's initialization is
 * thread-safe under the language's rules for local statics. The names given here drop the DD_
 * prefix, so they differ from the kind names that DD_IMPLEMENT_DRAG_TYPE builds from the class
 * names.
 */
#include "DragDrop_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Store/DD_DragDataStore.h"

void DragDrop_RegisterPersistentTypes()
{
    // Payload classes: the data store, cells, levels and files that travel with a drag.
    static const CPersistentType<DD_DragDataStore> dataStore("DragDataStore");
    static const CPersistentType<DD_DragFrame> frame("DragFrame");
    static const CPersistentType<DD_DragSequence> sequence("DragSequence");
    static const CPersistentType<DD_DragLevel> draggedLevel("DragLevel");
    static const CPersistentType<DD_DragLevelList> draggedLevels("DragLevelList");
    static const CPersistentType<DD_DragObjectDataList> dataList("DragObjectDataList");
    static const CPersistentType<DD_DragFile> draggedFile("DragFile");

    // The base descriptor is registered as well as the list, so a plain descriptor can be stored
    // as itself.
    static const CPersistentType<DD_DragObjectDescriptor> descriptor("DragObjectDescriptor");
    static const CPersistentType<DD_DragObjectDescriptorList> descriptorList("DragObjectDescriptorList");

    // The level descriptor base class, each level kind, and the level descriptor list.
    static const CPersistentType<DD_DragLevelDescriptor> level("DragLevelDescriptor");
    static const CPersistentType<DD_DragVectorLevelDescriptor> vectorLevel("DragVectorLevelDescriptor");
    static const CPersistentType<DD_DragBitmapLevelDescriptor> bitmapLevel("DragBitmapLevelDescriptor");
    static const CPersistentType<DD_DragSoundLevelDescriptor> soundLevel("DragSoundLevelDescriptor");
    static const CPersistentType<DD_DragPegLevelDescriptor> pegLevel("DragPegLevelDescriptor");
    static const CPersistentType<DD_DragCameraLevelDescriptor> cameraLevel("DragCameraLevelDescriptor");
    static const CPersistentType<DD_DragMediaLinkLevelDescriptor> mediaLinkLevel("DragMediaLinkLevelDescriptor");
    static const CPersistentType<DD_DragLevelDescriptorList> levelList("DragLevelDescriptorList");

    // The file descriptor base class and its four file kinds.
    static const CPersistentType<DD_DragFileDescriptor> file("DragFileDescriptor");
    static const CPersistentType<DD_DragImageFileDescriptor> imageFile("DragImageFileDescriptor");
    static const CPersistentType<DD_DragMovieFileDescriptor> movieFile("DragMovieFileDescriptor");
    static const CPersistentType<DD_DragSoundFileDescriptor> soundFile("DragSoundFileDescriptor");
    static const CPersistentType<DD_DragTemplateFileDescriptor> templateFile("DragTemplateFileDescriptor");
}
