#pragma once

#include "MovieImport/FL_DrawingType.h"

#include <set>

class FL_StyleMap;
class UT_Matrix4;
class flaMovie;

// Vector shapes that move (variant 0) or never move (variant 1), drawn
// through the matrix into vector drawings.
class FL_DrawingCharacterType : public FL_DrawingType {
public:
    // The matrix is kept by reference.
    FL_DrawingCharacterType(const flaMovie& movie, int variant, FL_StyleMap& styles, const UT_Matrix4& matrix);

    bool Accepts(const flaShape* shape) const override { return m_accepted.count(shape) != 0; }
    GR_DrawingObj* MakeDrawing(const flaShape& shape) override;
    void AdjustPlacement(const flaShape&, flaPlacement&, GR_DrawingObj&) const override {}
    void GetLevelKind(int& kind) const override { kind = 0; }

private:
    FL_StyleMap& m_styles;
    const UT_Matrix4& m_matrix;
    std::set<const flaShape*> m_accepted;
};
