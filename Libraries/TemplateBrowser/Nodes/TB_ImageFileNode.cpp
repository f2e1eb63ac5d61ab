/*
 * Gives image nodes their drag descriptor kind and one icon slot shared by all image nodes.
 */
#include "Nodes/TB_ImageFileNode.h"

#include "Files/DD_DragFileDescriptorKinds.h"

DD_DragFileDescriptor* TB_ImageFileNode::NewDescriptor() const { return new DD_DragImageFileDescriptor(); }

NSImageRef& TB_ImageFileNode::SharedIcon() const
{
    static NSImageRef icon = nullptr;
    return icon;
}
