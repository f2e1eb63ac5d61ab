#pragma once

#include <QFontMetricsF>
#include <QString>

#include <functional>

// The longest start of `title` followed by "..." whose width is not above
// `width`, or `title` itself when it fits whole; found by halving. When not
// even "..." fits the answer is "..." and the caller clips it to its
// rectangle: the search ends in any case. A start never ends inside a
// surrogate pair.
QString QtFitTitleToWidth(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf);
QString QtFitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics);
