/*
 * Scales drawing units by 0.0002, flipping y, then centres them on the stage.
 */
#include "Export/FL_StageMatrix.h"

UT_Matrix4 FL_MakeStageMatrix(double aspect)
{
    return UT_Matrix4::Scaling(UT_Vector3(0.0002, -0.0002, 1.0)) *
           UT_Matrix4::Translation(UT_Vector3(0.5, 0.5 * aspect, 0.0));
}
