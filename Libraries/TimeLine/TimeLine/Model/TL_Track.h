#pragma once

#include "Model/TL_Color.h"

#include <cstdint>
#include <vector>

class TL_FrameSymbol;

// One layer's bar: a run of frames with a colour, over a row of its own
// colour, and one symbol slot per frame. The symbols are shared and never
// owned here.
class TL_Track {
public:
    TL_Track() = default;
    TL_Track(int start, int length, const TL_Color& barColor, const TL_Color& rowColor);
    virtual ~TL_Track() = default;

    int GetStart() const { return m_start; }
    void SetStart(int start) { m_start = start; }
    int GetLength() const { return m_length; }
    // Empties every slot, even at the same length: the slots of the old
    // frames no longer describe the new ones.
    void SetLength(int length);
    bool IsEmpty() const { return m_length <= 0; }
    const TL_Color& GetBarColor() const { return m_barColor; }
    void SetBarColor(const TL_Color& color) { m_barColor = color; }
    const TL_Color& GetRowColor() const { return m_rowColor; }
    void SetRowColor(const TL_Color& color) { m_rowColor = color; }
    // Offsets lie in 0 .. length - 1.
    TL_FrameSymbol* GetSymbol(int offset) const { return m_symbols[static_cast<size_t>(offset)]; }
    void SetSymbol(int offset, TL_FrameSymbol* symbol) { m_symbols[static_cast<size_t>(offset)] = symbol; }

private:
    int m_start = 0;
    int m_length = 0;
    TL_Color m_barColor;
    TL_Color m_rowColor;
    std::vector<TL_FrameSymbol*> m_symbols;
};
