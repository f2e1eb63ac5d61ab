#pragma once

#include <vector>

// The widths of the timeline window's side-by-side panes (outline, the
// extra tracks pane when shown, the main tracks pane): every pane keeps at
// least kMinimumPane points where the rules allow it.
namespace TimelineSplitRules {

constexpr double kMinimumPane = 200.0;

struct Widths {
    double first = 0;
    double extra = 0;
    double last = 0;
};

// The extra pane shown before the last pane of width `last`: halves when
// each half keeps the minimum, else both get the minimum and the first pane
// gives up the difference.
Widths showExtra(double first, double last, double divider);
// The extra pane hidden: the last pane takes its width and one divider.
Widths hideExtra(double first, double extra, double last, double divider);
// The nearest a divider may come to the left edge of the pane before it.
double constrainMinCoordinate(double proposedMinimum, double paneX);
// The panes' widths, first to last, after the split view shrank by
// `shrink` (negative: grew): the last pane absorbs the change while it keeps
// the minimum, then the pane before it.
std::vector<double> resize(std::vector<double> widths, double shrink);

} // namespace TimelineSplitRules
