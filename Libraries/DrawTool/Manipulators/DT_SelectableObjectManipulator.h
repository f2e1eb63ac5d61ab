#pragma once

#include "Manipulators/DT_SelectionManipulator.h"

#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Vector3.h"
#include "View/CCanvasObj.h"

#include <cstdint>

class CCanvasObjList;

// The select tool's manipulator: moves, copies, scales and rotates the
// selection, with a box of nine handles round it (four corners, four edge
// middles, and a rotate handle 20 pixels right of the box on screen).
class DT_SelectableObjectManipulator : public DT_SelectionManipulator {
public:
    // The select tool also keeps kOutline here while it records a selection
    // outline; every mode but 1-4 is idle to the manipulator.
    enum Mode : uint32_t { kIdle = 0, kMove = 1, kCopy = 2, kScale = 3, kRotate = 4, kOutline = 5 };

    // A handle as picked, in world units: the point that stays fixed when it
    // scales, the handle's own point, and the rotation centre. The rotate
    // handle has its anchor on its own point.
    struct HandlePoints {
        UT_Vector3 anchor;
        UT_Vector3 point;
        UT_Vector3 centre;
    };

    // Draws the highlighted selection and, when asked, its handle box. A box
    // set on the object is used as it is instead of being computed.
    class ContourCanvasObj : public CCanvasObj {
    public:
        ContourCanvasObj(const DT_DrawingSelection* aSelection, uint32_t aDrawHandles)
            : selection(aSelection), drawHandles(aDrawHandles)
        {
        }
        void Draw(CGraphicOps& ops) override;
        // The widened device box of the selection; false when there is none.
        bool GetBox(const CGraphicOps& ops, RECT& out);

        const DT_DrawingSelection* selection = nullptr;
        uint32_t drawHandles = 0;
        RECT box{0, 0, 0, 0};
    };

    DT_SelectableObjectManipulator();
    ~DT_SelectableObjectManipulator() override;

    uint32_t GetMode() const { return m_mode; }
    void SetMode(uint32_t mode) { m_mode = mode; }
    const UT_Matrix4& GetTransform() const { return m_transform; }
    const RECT& GetLastHandleBox() const { return m_handleBox; }

    void Reset();
    // "Move Object" to "Rotate Object" for modes 1-4; else empty.
    const char* GetCommandName() const;
    void BeginHandleDrag(const GR_ManipulableObj* picked);
    void BeginDrag(const POINT& point, CCanvasObjList* list, const CGraphicOps& ops,
                   const DT_DrawingSelection* selection);
    // `flags` carries Shift as 4: proportional scaling.
    void Drag(const POINT& point, CCanvasObjList* list, const CGraphicOps& ops, const DT_DrawingSelection* selection,
              uint32_t flags);
    void EndDrag(CCanvasObjList* list);
    void SetTranslation(double dx, double dy);
    bool GetHandleBox(const DT_DrawingSelection* selection, const CGraphicOps& ops, RECT& out) const;

    void Draw(CGraphicOps& ops, const DT_DrawingSelection* selection) override;
    GR_Point2d TransformPoint(double x, double y) const override;

    // The transformation of one drag step for the current mode (exposed for
    // the geometry tables).
    void ComputeTransform(const CGraphicOps& ops, const GR_Point2d& world, uint32_t flags);

protected:
    void GetHandleSquares(const CGraphicOps& ops, const DT_DrawingSelection* selection,
                          std::vector<HandleSquare>& out) override;
    GR_ManipulableObj* MakeHandle(int32_t index) override;

private:
    // The handles of the last GetHandleSquares.
    HandlePoints m_pickHandles[9];
    uint32_t m_mode = kIdle;
    GR_Point2d m_origin{0.0, 0.0};
    GR_Point2d m_handleStart{0.0, 0.0};
    UT_Matrix4 m_transform;
    RECT m_handleBox{0, 0, 0, 0};
};

// The nine handles of a widened device box, in drawing order (corners
// top-left, bottom-left, bottom-right, top-right; edge middles left, bottom,
// right, top; the rotate handle), with their anchors and the centre, all in
// world units.
void DT_HandleBoxHandles(const CGraphicOps& ops, const RECT& box,
                         DT_SelectableObjectManipulator::HandlePoints (&out)[9]);
