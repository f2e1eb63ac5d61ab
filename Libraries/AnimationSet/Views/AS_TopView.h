#pragma once

#include "Views/AS_View.h"

// Looks down the y axis; keeps its width at 10000 · zoom scene units.
class AS_TopView : public AS_View {
public:
    AS_TopView() = default;

    int32_t GetViewKind() const override { return 3; }
    uint32_t GetBackgroundColour() const override { return 0xFFE0FFFFu; }
    UT_Matrix4 GetProjectionMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;
    // The identity until the view has a camera.
    UT_Matrix4 GetViewMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;
};
