#pragma once

#include "MovieImport/FL_DrawingType.h"
#include "MovieImport/FL_ImportWarnings.h"

#include "Geometry/UT_Matrix4.h"

#include <set>

class flaMovie;

// Bitmap rectangles that move (variant 0) or never move (variant 1), as
// bitmap drawings placed where the movie shows the picture.
class FL_DrawingBitmapType : public FL_DrawingType {
public:
    // Shapes with bitmap fills that are no plain rectangle record code 5
    // into the warnings, when given.
    FL_DrawingBitmapType(const flaMovie& movie, int variant, const UT_Matrix4& matrix, FL_WarningList* warnings);

    bool Accepts(const flaShape* shape) const override { return m_accepted.count(shape) != 0; }
    GR_DrawingObj* MakeDrawing(const flaShape& shape) override;
    void AdjustPlacement(const flaShape& shape, flaPlacement& placement, GR_DrawingObj& drawing) const override;
    void GetLevelKind(int& kind) const override { kind = 1; }

private:
    std::set<const flaShape*> m_accepted;
    const flaMovie& m_movie;
    UT_Matrix4 m_matrix;
};
