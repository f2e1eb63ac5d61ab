/*
 * Registers each level kind under the level descriptor and gives it its tag, which GetTags on a
 * level list joins in list order. "BMP" and "SND" are also the tags of the image and sound file
 * kinds.
 */
#include "Levels/DD_DragLevelDescriptorKinds.h"

DD_IMPLEMENT_DRAG_TYPE(DD_DragVectorLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragVectorLevelDescriptor::GetTag() const { return "VEC"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragBitmapLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragBitmapLevelDescriptor::GetTag() const { return "BMP"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragSoundLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragSoundLevelDescriptor::GetTag() const { return "SND"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragPegLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragPegLevelDescriptor::GetTag() const { return "PEG"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragCameraLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragCameraLevelDescriptor::GetTag() const { return "CAM"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragMediaLinkLevelDescriptor, DD_DragLevelDescriptor)
std::string DD_DragMediaLinkLevelDescriptor::GetTag() const { return "MML"; }
