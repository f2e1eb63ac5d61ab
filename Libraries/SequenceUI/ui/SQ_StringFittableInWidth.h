#pragma once

#include <QString>

#include <functional>

// The text itself when it is no wider than `width`, otherwise its longest
// leading part followed by "..." that is (found by halving). When not even
// "..." fits, "..." alone: the search ends in any case.
QString SQ_StringFittableInWidth(const QString& text, int width, const std::function<int(const QString&)>& widthOf);
