#include "FitTitle.h"

namespace {

QString FitTitleCandidate(const QString& title, qsizetype length)
{
    // Cutting between the halves of a surrogate pair would leave a broken
    // character before the dots.
    if (length > 0 && length < title.size() && title.at(length - 1).isHighSurrogate())
        --length;
    return title.left(length) + QStringLiteral("...");
}

} // namespace

QString FitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    // Halving between a start that fits (lo) and one that does not (hi). The
    // search ends once they are neighbours, whether or not any start fitted:
    // when even "..." alone is too wide, lo never moves from 0.
    qsizetype lo = 0;
    qsizetype hi = title.size();
    bool fitted = false;
    QString best;
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        QString candidate = FitTitleCandidate(title, mid);
        if (metrics.horizontalAdvance(candidate) <= width) {
            lo = mid;
            best = std::move(candidate);
            fitted = true;
        } else {
            hi = mid;
        }
    }
    if (fitted)
        return best;
    return FitTitleCandidate(title, 0);
}
