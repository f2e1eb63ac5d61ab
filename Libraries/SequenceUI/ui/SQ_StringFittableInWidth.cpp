/*
 * Shortens a text to a width by a binary search on the length of its leading part, measuring each
 * part plus "..." with the caller's function, so any font works.
 */
#include "SQ_StringFittableInWidth.h"

QString SQ_StringFittableInWidth(const QString& text, int width, const std::function<int(const QString&)>& widthOf)
{
    if (widthOf(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    qsizetype low = 0;
    qsizetype high = text.size();
    // Each pass halves high - low, so the search ends whatever fits.
    while (high - low > 1) {
        const qsizetype length = (low + high) / 2;
        if (widthOf(text.left(length) + ellipsis) <= width)
            low = length;
        else
            high = length;
    }
    return text.left(low) + ellipsis;
}
