/*
 * Width arithmetic for the timeline's split panes: showing or hiding the extra pane, the divider's
 * limit, and a window resize passed from the last pane backwards, each keeping kMinimumPane where
 * it can.
 */
#include "TimeLine/TimelineSplitRules.h"

#include <algorithm>

namespace TimelineSplitRules {

Widths showExtra(double first, double last, double divider)
{
    const double half = (last - divider) * 0.5;
    if (half >= kMinimumPane)
        return Widths{first, half, half};
    return Widths{first + last - 2 * kMinimumPane - divider, kMinimumPane, kMinimumPane};
}

Widths hideExtra(double first, double extra, double last, double divider)
{
    return Widths{first, 0, last + extra + divider};
}

double constrainMinCoordinate(double proposedMinimum, double paneX)
{
    return std::max(proposedMinimum, paneX + kMinimumPane);
}

std::vector<double> resize(std::vector<double> widths, double shrink)
{
    for (auto pane = widths.rbegin(); pane != widths.rend() && shrink != 0; ++pane) {
        const double wanted = *pane - shrink;
        if (wanted >= kMinimumPane) {
            *pane = wanted;
            shrink = 0;
        } else {
            // Example: widths {260, 320, 320} shrinking by 200: the last pane wants 120, stays at
            // 200, and passes 80 on; the middle pane becomes 240.
            shrink = kMinimumPane - wanted;
            *pane = kMinimumPane;
        }
    }
    return widths;
}

} // namespace TimelineSplitRules
