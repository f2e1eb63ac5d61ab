#include "QtFitTitle.h"

namespace {

QString QtFitTitleCandidate(const QString& title, qsizetype length)
{
    // Cutting between the halves of a surrogate pair would leave a broken
    // character before the dots.
    if (length > 0 && length < title.size() && title.at(length - 1).isHighSurrogate())
        --length;
    return title.left(length) + QStringLiteral("...");
}

} // namespace

QString QtFitTitleToWidth(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf)
{
    if (widthOf(title) <= width)
        return title;
    // Halving between a start that fits (lo) and one that does not (hi). The
    // search ends once they are neighbours, whether or not any start fitted:
    // when even "..." alone is too wide, lo never moves from 0.
    qsizetype lo = 0;
    qsizetype hi = title.size();
    QString best = QtFitTitleCandidate(title, 0);
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        QString candidate = QtFitTitleCandidate(title, mid);
        if (widthOf(candidate) <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid;
        }
    }
    return best;
}

QString QtFitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics)
{
    return QtFitTitleToWidth(title, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}
