#include "Progress/ProgressControllerRef.h"

#include <cmath>

int ProgressControllerRef_percent(int pos, int lower, int upper)
{
    // The differences are taken in double so that extreme ints cannot overflow.
    float done = static_cast<float>(static_cast<double>(pos) - lower);
    float span = static_cast<float>(static_cast<double>(upper) - lower);
    float percent = done * 100.0f / span;
    // An empty range divides by zero: 0/0 is no number and counts as below
    // 0, and converting it to an integer would be undefined.
    if (std::isnan(percent) || percent < 0.0f)
        return 0;
    if (percent > 100.0f)
        return 100;
    return static_cast<int>(percent);
}
