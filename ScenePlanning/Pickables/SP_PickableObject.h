#pragma once

#include "Color/GR_PickingColorTransform.h"
#include "Cursors/NSCursorRef.h"

#include <cstdint>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_MediaLinkLevelObj;
class AS_PegLevelObj;
class SP_CanvasTool;

// What a picking pass of a scene view answers. The object knows its kind and
// calls the tool's operation for it; with a null tool nothing happens and
// the cursor is the arrow.
class SP_PickableObject : public GR_PickableObj {
public:
    virtual void DispatchPick(SP_CanvasTool* tool) = 0;
    virtual NSCursorRef CursorFor(SP_CanvasTool* tool) = 0;
};

// A whole level: camera, peg, drawing element or media link.
class SP_PickableLevelObj : public SP_PickableObject {
public:
    virtual AS_DopeSheetLevelObj* GetLevel() const = 0;
};

class SP_PickableCameraLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableCameraLevelObj(AS_CameraLevelObj* camera) : m_camera(camera) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;
    AS_DopeSheetLevelObj* GetLevel() const override;

private:
    AS_CameraLevelObj* m_camera;
};

class SP_PickablePegLevelObj : public SP_PickableLevelObj {
public:
    // Parts: 0 the motion path, 1 the pivot path.
    SP_PickablePegLevelObj(AS_PegLevelObj* peg, int32_t part) : m_peg(peg), m_part(part) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;
    AS_DopeSheetLevelObj* GetLevel() const override;
    int32_t GetPart() const { return m_part; }

private:
    AS_PegLevelObj* m_peg;
    int32_t m_part;
};

class SP_PickableDrawingLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableDrawingLevelObj(AS_BaseLevelElement* element) : m_element(element) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;
    AS_DopeSheetLevelObj* GetLevel() const override;

private:
    AS_BaseLevelElement* m_element;
};

// Picked like a drawing element, with a cursor of its own.
class SP_PickableLinkLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableLinkLevelObj(AS_MediaLinkLevelObj* link) : m_link(link) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;
    AS_DopeSheetLevelObj* GetLevel() const override;

private:
    AS_MediaLinkLevelObj* m_link;
};

// A frame tick of a peg's path (no element), or a ghost of one element.
class SP_PickableFramePointObj : public SP_PickableObject {
public:
    SP_PickableFramePointObj(AS_PegLevelObj* peg, AS_BaseLevelElement* element, int32_t frame)
        : m_peg(peg), m_element(element), m_frame(frame)
    {
    }
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;

private:
    AS_PegLevelObj* m_peg;
    AS_BaseLevelElement* m_element;
    int32_t m_frame;
};

// A key point of a peg's motion path.
class SP_PickableSplinePointObj : public SP_PickableObject {
public:
    SP_PickableSplinePointObj(AS_PegLevelObj* peg, int32_t index) : m_peg(peg), m_index(index) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;

private:
    AS_PegLevelObj* m_peg;
    int32_t m_index;
};

// The path of a peg drawn once more for one element it carries: only the
// select tool reacts to it.
class SP_PickableGhostSpline : public SP_PickableObject {
public:
    SP_PickableGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) : m_peg(peg), m_element(element) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;

private:
    AS_PegLevelObj* m_peg;
    AS_BaseLevelElement* m_element;
};
