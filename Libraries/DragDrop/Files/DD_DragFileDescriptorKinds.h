#pragma once

#include "Files/DD_DragFileDescriptor.h"

// The file kinds a drag carries; the class alone tells the kind, the body
// is empty.

class DD_DragImageFileDescriptor : public DD_DragFileDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    std::string GetTag() const override;
};

class DD_DragMovieFileDescriptor : public DD_DragFileDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    std::string GetTag() const override;
};

class DD_DragSoundFileDescriptor : public DD_DragFileDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    std::string GetTag() const override;
};

class DD_DragTemplateFileDescriptor : public DD_DragFileDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    std::string GetTag() const override;
};
