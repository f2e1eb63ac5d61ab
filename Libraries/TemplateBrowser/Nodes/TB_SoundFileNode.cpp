/*
 * Gives sound file nodes their own drag descriptor kind and one icon slot that every sound node
 * shares.
 */
#include "Nodes/TB_SoundFileNode.h"

#include "Files/DD_DragFileDescriptorKinds.h"

DD_DragFileDescriptor* TB_SoundFileNode::NewDescriptor() const { return new DD_DragSoundFileDescriptor(); }

NSImageRef& TB_SoundFileNode::SharedIcon() const
{
    static NSImageRef icon = nullptr;
    return icon;
}
