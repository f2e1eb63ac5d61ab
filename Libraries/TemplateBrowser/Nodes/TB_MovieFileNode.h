/*
 * The movie kind of media node: it takes every TB_ExternalFileNode constructor and supplies its
 * movie descriptor, icon slot and localized type text.
 */
#pragma once

#include "Nodes/TB_ExternalFileNode.h"

// Movie file of the library ("IDS_MOVIE_FILE").
class TB_MovieFileNode : public TB_ExternalFileNode {
public:
    TB_MovieFileNode() = default;
    using TB_ExternalFileNode::TB_ExternalFileNode;

    static UT_String TypeText() { return UT_String::Localized("IDS_MOVIE_FILE"); }

protected:
    DD_DragFileDescriptor* NewDescriptor() const override;
    NSImageRef& SharedIcon() const override;
};
