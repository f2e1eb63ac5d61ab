#pragma once

#include "Descriptors/DD_DragObjectDescriptor.h"

// A dragged file, described by its class alone: the path and the bytes
// travel in the payload. A plain file descriptor stands for a media file
// that only links ("MML").
class DD_DragFileDescriptor : public DD_DragObjectDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    virtual std::string GetTag() const;
};
