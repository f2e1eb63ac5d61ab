/*
 * Declares six level kinds that add nothing to the level descriptor but a registered class and an
 * overridden tag. Code tells them apart by class test or by tag, and each is stored and loaded in
 * the level descriptor's form.
 */
#pragma once

#include "Levels/DD_DragLevelDescriptor.h"

// The level kinds a drag carries; each differs from the others only in its
// class, its kind and its tag. Their stored form is the level descriptor's.

class DD_DragVectorLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    // Depth 0 and no runs until Load or AddRun fill them.
    DD_DragVectorLevelDescriptor() = default;
    // Explicit, so a bare number never converts into a level descriptor.
    explicit DD_DragVectorLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    // Each kind's tag is three letters, so a list's joined tags run three characters per level
    // element: three levels give nine.
    std::string GetTag() const override;
};

class DD_DragBitmapLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragBitmapLevelDescriptor() = default;
    explicit DD_DragBitmapLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    std::string GetTag() const override;
};

class DD_DragSoundLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragSoundLevelDescriptor() = default;
    explicit DD_DragSoundLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    std::string GetTag() const override;
};

class DD_DragPegLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragPegLevelDescriptor() = default;
    explicit DD_DragPegLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    std::string GetTag() const override;
};

class DD_DragCameraLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragCameraLevelDescriptor() = default;
    explicit DD_DragCameraLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    std::string GetTag() const override;
};

// Its tag "MML" is the same as the plain file descriptor's.
class DD_DragMediaLinkLevelDescriptor : public DD_DragLevelDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragMediaLinkLevelDescriptor() = default;
    explicit DD_DragMediaLinkLevelDescriptor(int32_t depth) : DD_DragLevelDescriptor(depth) {}
    std::string GetTag() const override;
};
