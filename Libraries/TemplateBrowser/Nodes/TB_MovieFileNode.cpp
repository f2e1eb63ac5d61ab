/*
 * Gives movie nodes their drag descriptor kind and one icon slot shared by all movie nodes.
 */
#include "Nodes/TB_MovieFileNode.h"

#include "Files/DD_DragFileDescriptorKinds.h"

DD_DragFileDescriptor* TB_MovieFileNode::NewDescriptor() const { return new DD_DragMovieFileDescriptor(); }

NSImageRef& TB_MovieFileNode::SharedIcon() const
{
    static NSImageRef icon = nullptr;
    return icon;
}
