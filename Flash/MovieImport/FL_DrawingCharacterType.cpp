/*
 * Accepts the vector shapes of one variant, meaning every classified shape that is not a bitmap
 * rectangle, and draws each through the style map and the matrix. The matrix is kept by reference
 * and must outlive the type. Placements need no correction for these drawings.
 */
#include "MovieImport/FL_DrawingCharacterType.h"

#include "MovieImport/FL_ShapeClassification.h"
#include "MovieImport/FL_ShapeToDrawing.h"

#include "Vector/GR_VectorDrawingObj.h"

FL_DrawingCharacterType::FL_DrawingCharacterType(const flaMovie& movie, int variant, FL_StyleMap& styles,
                                                 const UT_Matrix4& matrix)
    : m_styles(styles), m_matrix(matrix)
{
    // Variant 0 takes the moving shapes and variant 1 the still ones; no warnings are recorded
    // here.
    for (const auto& [shape, moving] : FL_ClassifyShapes(movie))
        if (int(moving) != variant && !FL_IsBitmapRectangle(*shape, nullptr))
            m_accepted.insert(shape);
}

GR_DrawingObj* FL_DrawingCharacterType::MakeDrawing(const flaShape& shape)
{
    return FL_ShapeToDrawing(shape, m_styles, m_matrix);
}
