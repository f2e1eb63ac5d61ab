#pragma once

#include "Images/NSImageRef.h"
#include "String/UT_String.h"

#include <cstdint>

class DD_DragDataStore;
class TB_Node;

// The icons of templates and media files: what a node holds (the kinds of
// a template's levels, whether any spans several frames; a media file's
// kind) chooses images of the bundle, alone as a small icon or composed
// into a 128 x 128 thumbnail.
class TB_ThumbnailComposer {
public:
    struct Analysis {
        bool graphic = false;
        bool sound = false;
        bool peg = false;
        bool camera = false;
        bool severalFrames = false;
        int32_t levelCount = 0;
    };

    // `path` is where the node's file is now; the node may be null.
    TB_ThumbnailComposer(const UT_String& path, TB_Node* node);
    virtual ~TB_ThumbnailComposer() = default;

    // A template is read from `store` when given, else from its file.
    Analysis Analyse(DD_DragDataStore* store) const;
    // Small: the named icon of the first kind found, else `image`. Large:
    // drawn into `image`, or into a new 128 x 128 image the caller owns.
    NSImageRef Compose(bool small, NSImageRef image, DD_DragDataStore* store) const;

    static constexpr float kThumbnailSize = 128;

private:
    void AnalyseTemplate(DD_DragDataStore* store, Analysis& result) const;

    UT_String m_path;
    TB_Node* m_node;
};
