/*
 * The image kind of media node: it takes every TB_ExternalFileNode constructor and supplies its
 * image descriptor, icon slot and localized type text.
 */
#pragma once

#include "Nodes/TB_ExternalFileNode.h"

// Image file of the library ("IDS_IMAGE_FILE").
class TB_ImageFileNode : public TB_ExternalFileNode {
public:
    TB_ImageFileNode() = default;
    using TB_ExternalFileNode::TB_ExternalFileNode;

    static UT_String TypeText() { return UT_String::Localized("IDS_IMAGE_FILE"); }

protected:
    DD_DragFileDescriptor* NewDescriptor() const override;
    NSImageRef& SharedIcon() const override;
};
