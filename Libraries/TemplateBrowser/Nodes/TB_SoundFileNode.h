/*
 * Declares the sound file node: an external file node with its own localized type text, drag
 * descriptor and shared icon, and the base class's constructors.
 */
#pragma once

#include "Nodes/TB_ExternalFileNode.h"

// Sound file of the library ("IDS_SOUND_FILE").
class TB_SoundFileNode : public TB_ExternalFileNode {
public:
    TB_SoundFileNode() = default;
    using TB_ExternalFileNode::TB_ExternalFileNode;

    static UT_String TypeText() { return UT_String::Localized("IDS_SOUND_FILE"); }

protected:
    DD_DragFileDescriptor* NewDescriptor() const override;
    NSImageRef& SharedIcon() const override;
};
