#pragma once

#include <QFontMetricsF>
#include <QString>

#include <functional>

// The longest start of `title` followed by `ellipsis` whose width is not
// above `width`, or `title` itself when it fits whole; found by halving over
// the places between two characters as the user sees them (never inside a
// surrogate pair or a combining sequence). When not even the ellipsis fits
// the answer is the ellipsis alone and the caller clips it to its rectangle:
// the search ends in any case.
QString QtFitTitleToWidth(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf,
                          const QString& ellipsis = QStringLiteral("..."));
QString QtFitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics,
                          const QString& ellipsis = QStringLiteral("..."));
