/*
 * Calls f on each segment of a contour, starting at its first and stepping by Next().Reversed(),
 * until the walk returns to the first segment or reaches the step cap; a null contour or null
 * first segment calls nothing.
 */
#include "Tools/DT_ContourWalk.h"

#include "Vector/GR_BezierAccess.h"
#include "Vector/GR_Contour.h"

void DT_ContourWalk(const GR_Contour* contour, const std::function<void(const GR_BezierAccess&)>& f)
{
    if (!contour || contour->first.IsNull())
        return;
    const GR_BezierAccess first(contour->first);
    GR_BezierAccess cur = first;
    int steps = 0;
    do {
        f(cur);
        cur = cur.Next().Reversed();
    } while (cur != first && ++steps < kDT_ContourWalkMaxSteps);
}
