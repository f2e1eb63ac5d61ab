#pragma once

#include "Points/C3DPoint.h"
#include "Views/AS_View.h"

// Looks along the x axis; keeps its height at 10000 · zoom scene units.
class AS_SideView : public AS_View {
public:
    // The scene-planning canvas gives (3500, 0, 0) and 180; the view itself
    // does not read them.
    AS_SideView(const C3DPoint& initialPoint, double initialValue);

    int32_t GetViewKind() const override { return 2; }
    uint32_t GetBackgroundColour() const override { return 0xFFE0FFFFu; }
    UT_Matrix4 GetProjectionMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;
    // The identity until the view has a camera.
    UT_Matrix4 GetViewMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;

    const C3DPoint& GetInitialPoint() const { return m_initialPoint; }
    double GetInitialValue() const { return m_initialValue; }

private:
    double m_initialValue;
    C3DPoint m_initialPoint;
};
