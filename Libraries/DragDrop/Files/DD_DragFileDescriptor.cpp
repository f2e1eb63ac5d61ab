/*
 * Registers the plain file descriptor under the object descriptor and gives it the tag "MML".
 */
#include "Files/DD_DragFileDescriptor.h"

DD_IMPLEMENT_DRAG_TYPE(DD_DragFileDescriptor, DD_DragObjectDescriptor)

std::string DD_DragFileDescriptor::GetTag() const { return "MML"; }
