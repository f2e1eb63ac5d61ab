#pragma once

#include <QFontMetricsF>
#include <QString>

// The longest start of `title` followed by "..." whose width is not above
// `width`, or `title` itself when it fits whole. When not even "..." fits
// the answer is "..." and the caller clips it to its rectangle. A start
// never ends inside a surrogate pair.
QString FitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics);
