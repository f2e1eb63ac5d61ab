#pragma once

#include "Color/CM_RGBA.h"
#include "Geometry/UT_Vector3.h"
#include "Interactive/DC_InteractiveCommand.h"

// A drag of the rotate tool, and the rotation gadget that the tool shows on
// the selection between drags: a circle through the rotation handle, a
// reference line at angle 0, an arc from it to the handle and the pivot
// marker. Handle 0 is the pivot marker, 1 the rotation handle. The plain
// class accepts no level and draws nothing.
class DC_InteractiveRotateCommand : public DC_InteractiveCommand {
public:
    explicit DC_InteractiveRotateCommand(SPO_SettingsMgr* settings);

    void SetPickedPart(int32_t part) override { m_handle = part; }
    virtual void Draw(CGraphicOps& viewState) {}
    virtual bool SetLevel(AS_DopeSheetLevelObj* level) { return false; }
    virtual UT_Vector3 GetPivot(CGraphicOps& viewState) { return UT_Vector3(0, 0, 0); }
    virtual UT_Vector3 Track(CGraphicOps& viewState, const UT_Vector3& mouse, bool constrain) { return mouse; }
    virtual bool SetTarget(AS_DopeSheetLevelObj* level) { return false; }
    // The rotate tool's names for the same operations.
    bool AcceptsLevel(AS_DopeSheetLevelObj* level) { return SetLevel(level); }
    bool SetPickedLevel(AS_DopeSheetLevelObj* level) { return SetTarget(level); }
    UT_Vector3 GetCentre(CGraphicOps& viewState) { return GetPivot(viewState); }
    UT_Vector3 RotateTo(CGraphicOps& viewState, const UT_Vector3& mouse, bool shift)
    {
        return Track(viewState, mouse, shift);
    }

    AS_DopeSheetLevelObj* GetLevel() const { return m_level; }
    int32_t GetHandle() const { return m_handle; }
    // Device pixels of the mouse-down when a drag starts on the level's body.
    void SetMouseDown(int32_t x, int32_t y) { m_mouseDownX = x, m_mouseDownY = y; }
    // When set, a drag on a picked body turns the level about the gadget's
    // centre, by the whole angle the mouse swept since the mouse-down, and
    // is recorded as a turn; otherwise it shifts the pivot under a turned
    // body. The rotate tool sets it on the commands it makes.
    void SetBodyDragTurns(bool turns) { m_bodyDragTurns = turns; }
    bool GetBodyDragTurns() const { return m_bodyDragTurns; }
    const UT_Vector3& GetHandlePoint() const { return m_handlePoint; }
    const UT_Vector3& GetPivotPoint() const { return m_pivotPoint; }

    // The gadget; answers where the rotation handle was drawn: at least 50
    // pixels from the centre, along its direction (at angle 0 turned by the
    // rotation when it lies on the centre).
    UT_Vector3 DrawGadget(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, const UT_Vector3& centre,
                          const UT_Vector3& handle, double angle);
    void DrawHandleCircle(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, const UT_Vector3& centre,
                          double radius, bool pulledOut);
    void DrawArc(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, const UT_Vector3& centre,
                 const UT_Vector3& start, const UT_Vector3& end, double angle);
    static bool IsLevelShownAt(const AS_DopeSheetLevelObj* level, int32_t frame);

    // Line segments of the arc for a rotation: none under 3 degrees, one per
    // 2 degrees, a full circle (-1) at 360 or more.
    static int32_t ArcSegments(double angle);
    // With Shift the turn goes to a multiple of 15 degrees: the nearer one,
    // past the half only upwards.
    static double ConstrainAngle(double degrees);
    // The signed angle in degrees from the mouse direction to the handle
    // direction, seen from the pivot; false with the mouse on the pivot.
    static bool AngleToHandle(const UT_Vector3& pivot, const UT_Vector3& handle, const UT_Vector3& mouse,
                              double& degrees, UT_Vector3& newHandle);
    // The pivot that shifts a turned body by `drag`: (R s - d - s) (R - I)^-1,
    // with R the body's turn alone. (Its scale acts before the pivot, so a
    // turn taken with the scale would move a scaled body off the mouse.)
    static UT_Vector3 PivotForDrag(const UT_Matrix4& turn, const UT_Vector3& savedPivot, const UT_Vector3& drag);
    // The turn by `degrees` as the levels' placements build it.
    static UT_Matrix4 Turn(double degrees);
    // Where the mouse-down was, taken at the depth of the world point.
    UT_Vector3 MouseDownAtDepthOf(CGraphicOps& viewState, const UT_Vector3& world) const;
    // The signed angle swept about the pivot point from the mouse-down to the
    // mouse (snapped with `constrain`); false with either on the pivot.
    bool SweptSinceMouseDown(CGraphicOps& viewState, const UT_Vector3& mouse, bool constrain, double& degrees) const;

protected:
    void SetLevelField(AS_DopeSheetLevelObj* level) { m_level = level; }
    void SetHandlePoint(const UT_Vector3& p) { m_handlePoint = p; }
    void SetPivotPoint(const UT_Vector3& p) { m_pivotPoint = p; }
    // Model-view of the canvas saved, the builder's set to the identity.
    void BeginGadget(VS_CanvasObjBuilder& builder);
    void EndGadget(VS_CanvasObjBuilder& builder);
    const UT_Matrix4& SavedModelView() const { return m_savedModelView; }
    // In the picking pass: registers the handle and paints in its colour;
    // answers the colour to put back.
    static CM_RGBA BeginPickable(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, int32_t handle);
    static void EndPickable(CGraphicOps& viewState, const CM_RGBA& previous);

private:
    AS_DopeSheetLevelObj* m_level = nullptr;
    int32_t m_mouseDownX = 0;
    int32_t m_mouseDownY = 0;
    int32_t m_handle = -1;
    UT_Matrix4 m_savedModelView;
    UT_Vector3 m_handlePoint;
    UT_Vector3 m_pivotPoint;
    bool m_bodyDragTurns = false;
};
