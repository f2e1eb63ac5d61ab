/*
 * Installs the loader that media objects use to fill their own scene from a file, and defines the
 * receiver that scene accepts. The loader wraps the file in a DD_FileDragAdapter and drops it as a
 * cell drop into new columns at column 0, frame 0, with no project. Afterwards it detaches the
 * file so that destroying the adapter leaves it with the caller.
 */
#include "Drop/DD_MediaSceneLoader.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DS_CellRange.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptor.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Media/AS_MediaObj.h"
#include "Scene/CDopeSheetObj.h"

MediaLinkDropReceiver::MediaLinkDropReceiver()
{
    // Every level descriptor kind listed here is accepted, so a dropped template's levels of these
    // kinds can enter the scene.
    AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragBitmapLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragSoundLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragCameraLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragPegLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragMediaLinkLevelDescriptor::GetClassType());
}

MediaLinkDropReceiver::~MediaLinkDropReceiver() = default;

void DD_InstallMediaSceneLoader()
{
    AS_MediaObj::SetSceneLoader([](CDopeSheetObj& scene, DD_DragFile& file, const CPersistentObjBase* descriptor) {
        // The adapter takes what it is given: a copy of both, handed back
        // and dropped afterwards.
        auto* kind = DD_CopyFileDescriptor(dynamic_cast<const DD_DragFileDescriptor*>(descriptor));
        DD_FileDragAdapter adapter(&file, kind ? kind : new DD_DragFileDescriptor(), DD_OperationAll);
        DS_CellRange result;
        result.copy = 1;
        // Mode 1 is given as is; DropOnCells turns it into 2 for its own copy.
        result.mode = 1;
        MediaLinkDropReceiver receiver;
        bool placed = false;
        try {
            placed = adapter.DropOnCells(&scene, scene.GetSPCompositionOrder(), &receiver, &result, true, 0, 0, false,
                                         nullptr);
        } catch (...) {
            // An exception becomes a failed load instead of leaving the loader.
            placed = false;
        }
        // The file stays the caller's.
        adapter.DetachData();
        return placed;
    });
}
