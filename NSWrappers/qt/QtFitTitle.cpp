#include "QtFitTitle.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace {

// Lengths of the title's starts that end between two characters as the user
// sees them.
std::vector<qsizetype> QtFitTitleBoundaries(const QString& title)
{
    std::vector<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.push_back(at);
    return boundaries;
}

} // namespace

QString QtFitTitleToWidth(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf,
                          const QString& ellipsis)
{
    if (widthOf(title) <= width)
        return title;
    const std::vector<qsizetype> boundaries = QtFitTitleBoundaries(title);
    // Halving over whole characters between a start that fits (lo) and one
    // that does not (hi). The search ends once they are neighbours, whether
    // or not any start fitted: when even the ellipsis alone is too wide, lo
    // never moves from 0.
    std::size_t lo = 0;
    std::size_t hi = boundaries.size();
    QString best = ellipsis;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        QString candidate = title.left(boundaries[mid - 1]) + ellipsis;
        if (widthOf(candidate) <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid;
        }
    }
    return best;
}

QString QtFitTitleToWidth(const QString& title, qreal width, const QFontMetricsF& metrics, const QString& ellipsis)
{
    return QtFitTitleToWidth(
        title, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, ellipsis);
}
