/*
 * Derives both matrices from the aspect: above 4:3 the stage's width of 1 spans 5000 units,
 * otherwise its height of 1/aspect spans 3750 (aspect 1 gives a scale of 3750).
 */
#include "MovieImport/FL_ImportMatrices.h"

#include "Movie/flaMovie.h"

void FL_MakeImportMatrices(const flaMovie& movie, UT_Matrix4& scale, UT_Matrix4& stage)
{
    const double a = movie.GetAspect();
    const double s = a > 1.3333333333333333 ? 5000.0 : 3750.0 * a;
    scale = UT_Matrix4::Identity();
    scale.Scale(s, -s, 0.0);
    stage = UT_Matrix4::Identity();
    stage.Translate(UT_Vector3(-0.5, -0.5 / a, 0.0));
    stage.Scale(s, -s, 0.0);
}
