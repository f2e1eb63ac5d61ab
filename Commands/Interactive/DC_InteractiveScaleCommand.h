#pragma once

#include "Interactive/DC_InteractiveCommand.h"

class C3DFunction;
class CFunctionBase;

// A drag of the scale tool's handles: 0 vertical, 1 horizontal, 2 both
// scales, 3 the scaling pivot. The plain class edits nothing.
class DC_InteractiveScaleCommand : public DC_InteractiveCommand {
public:
    enum Handle : int32_t { kVertical = 0, kHorizontal = 1, kBoth = 2, kPivot = 3 };

    explicit DC_InteractiveScaleCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

    void SetPickedPart(int32_t part) override { m_handle = part; }
    virtual void SetScale(double vertical, double horizontal, int32_t frame) {}
    virtual void SetPivot(const float* xy, int32_t frame) {}
    virtual AS_DopeSheetLevelObj* GetLevel() const { return nullptr; }
    // The scale tool's names for the same operations.
    void ScaleTo(double horizontal, double vertical, int32_t frame) { SetScale(vertical, horizontal, frame); }
    void MovePivotTo(const float* xy, int32_t frame) { SetPivot(xy, frame); }

    int32_t GetHandle() const { return m_handle; }

    // Keys the curve at the frame: a key there takes the value, a frame
    // between the first and the last key gets a new key, a frame outside
    // them (or a curve without keys) changes nothing.
    static void KeyCurve(CFunctionBase& curve, double frame, double value);
    // Moves the path's point at the frame, or inserts one there.
    static void KeyPath(C3DFunction& path, double frame, const class C3DPoint& point);

private:
    int32_t m_handle = -1;
};
