/*
 * Registers four file kinds under the plain file descriptor, each with its own tag; the image and
 * sound tags match the tags of the bitmap and sound level kinds.
 */
#include "Files/DD_DragFileDescriptorKinds.h"

DD_IMPLEMENT_DRAG_TYPE(DD_DragImageFileDescriptor, DD_DragFileDescriptor)
std::string DD_DragImageFileDescriptor::GetTag() const { return "BMP"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragMovieFileDescriptor, DD_DragFileDescriptor)
std::string DD_DragMovieFileDescriptor::GetTag() const { return "MOV"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragSoundFileDescriptor, DD_DragFileDescriptor)
std::string DD_DragSoundFileDescriptor::GetTag() const { return "SND"; }

DD_IMPLEMENT_DRAG_TYPE(DD_DragTemplateFileDescriptor, DD_DragFileDescriptor)
std::string DD_DragTemplateFileDescriptor::GetTag() const { return "ZVX"; }
