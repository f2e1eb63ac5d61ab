/*
 * Sizes a track's per-frame symbol slots with its length. A negative length keeps its stored value
 * but gets no slots.
 */
#include "Model/TL_Track.h"

#include <algorithm>

TL_Track::TL_Track(int start, int length, const TL_Color& barColor, const TL_Color& rowColor)
    : m_start(start), m_barColor(barColor), m_rowColor(rowColor)
{
    SetLength(length);
}

void TL_Track::SetLength(int length)
{
    m_length = length;
    m_symbols.assign(static_cast<size_t>(std::max(length, 0)), nullptr);
}
