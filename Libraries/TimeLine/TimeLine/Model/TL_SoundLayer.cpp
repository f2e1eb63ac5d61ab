/*
 * Implements the sound layer, which draws its bar and, when the owner list shows waveforms and the
 * track is not empty, a waveform over the bar's visible columns. The waveform style is re-read
 * from the colour preferences at construction and at every waveform draw, so a preference change
 * shows on the next repaint. Peak levels come one byte per pixel column from the sound level
 * through GetWaveform. Style 1 then draws them as vertical lines and style 2 as shaded columns in
 * the bar's hue.
 */
#include "Model/TL_SoundLayer.h"

#include "Color/CM_HLS.h"
#include "Draw/TL_DrawPrimitives.h"
#include "Draw/TL_IndexMapper.h"
#include "Levels/AS_SoundLevel.h"
#include "Model/TL_LayerList.h"
#include "Preferences/PR_Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

const TL_Color kTL_WaveBlack(0, 0, 0, 255);
const TL_Color kTL_WaveWhite(255, 255, 255, 255);

// Unpacks a colour word with red in the low byte, green next and blue third, ignoring the top
// byte. It is the reverse of the packing in DrawWaveform.
TL_Color TL_ColorOfWord(uint32_t word)
{
    return {uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF), 255};
}

} // namespace

TL_SoundLayer::TL_SoundLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                             int trackLength, const TL_Color& barColor, const TL_Color& rowColor,
                             const std::string* note, bool excluded, AS_SoundLevel* level, TL_LayerList* owner)
    : TL_Layer(name, depth, visible, collapsed, trackStart, trackLength, barColor, rowColor, note, false, excluded),
      m_level(level), m_owner(owner)
{
    UpdateWaveformStyle();
}

bool TL_SoundLayer::CanMoveTrack(const TL_CellsSelection& cells) const { return IsWholeTrackMovable(cells); }

void TL_SoundLayer::UpdateWaveformStyle() { m_waveformStyle = PR_Color::Instance().GetTimelineSoundBars(); }

void TL_SoundLayer::GetWaveform(int firstFrame, int lastFrame, int pixels, uint8_t* levels) const
{
    // The buffer is cleared first, so a layer with no sound level draws all levels as zero.
    std::memset(levels, 0, static_cast<size_t>(pixels));
    if (m_level)
        m_level->GetWaveformPeaks(firstFrame, lastFrame, pixels, levels);
}

void TL_SoundLayer::Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells,
                         bool drawMark, int firstColumn, int columnCount, const TL_IndexMapper& mapper)
{
    DrawBar(context, x, y, columnWidth, selected, cells, mapper);
    if (m_owner && m_owner->AreWaveformsShown() && !GetTrack().IsEmpty())
        DrawWaveform(context, x, y, columnWidth, selected, cells, firstColumn, columnCount, mapper);
    if (drawMark)
        DrawMark(context, x, y, columnWidth, mapper);
}

void TL_SoundLayer::DrawWaveform(cairo_t* context, int x, int y, int w, bool selected, const TL_CellsSelection& cells,
                                 int firstColumn, int columnCount, const TL_IndexMapper& mapper)
{
    const TL_Track& track = GetTrack();
    const int trackColumn = mapper.FrameToColumn(track.GetStart());
    // The waveform is clipped to the visible columns. With the view starting at 5 with 20 columns
    // and the bar over columns 10 to 40, it covers 10 to 25.
    const int c0 = std::max(firstColumn, trackColumn);
    const int c1 = std::min(firstColumn + columnCount, mapper.FrameToColumn(track.GetStart() + track.GetLength() - 1));
    // Nothing of the bar is in view.
    if (c0 > c1)
        return;
    const int pixels = (c1 - c0 + 1) * w;
    const TL_Color& bar = track.GetBarColor();
    CM_HLSColor hls;
    // The bar colour is packed red-low into a word for the HLS conversion. Style 2 keeps its hue
    // and saturation and varies only the lightness.
    CM_ColorToHLS(bar.GetRed() | (uint32_t(bar.GetGreen()) << 8) | (uint32_t(bar.GetBlue()) << 16), &hls);
    std::vector<uint8_t> levels(static_cast<size_t>(pixels));
    GetWaveform(mapper.ColumnToFrame(c0), mapper.ColumnToFrame(c1), pixels, levels.data());
    UpdateWaveformStyle();

    // Style 1 draws the selected pixels white; -1 never matches a pixel.
    int startPixel = -1;
    int endPixel = -1;
    // For a whole-layer selection, the white line starts at pixel 0 and is never switched back.
    if (selected && cells.GetCount() == 0) {
        startPixel = 0;
    } else if (selected) {
        // Cell offsets count from the track start while pixels count from c0, so the clipped
        // columns are taken off. With one column per frame, the bar at column 10, the view from 14
        // and cells starting at 6 with a count of 3 give a shift of 4, a start pixel of 2w and an
        // end pixel of 5w.
        const int shift = c0 - trackColumn;
        startPixel = std::max((cells.GetStart() - shift) * w, 0);
        endPixel = (cells.GetStart() + cells.GetCount() - shift) * w;
        // A run lying wholly left of the view leaves no white pixels.
        if (endPixel < 0)
            startPixel = -1;
    }
    TL_Color line = kTL_WaveBlack;
    for (int i = 0; i < pixels; ++i) {
        const double px = x + c0 * w + i;
        const int level = levels[static_cast<size_t>(i)];
        // The line height is level * 13 / 128, so level 128 reaches 13 pixels and level 255
        // reaches 25.
        if (m_waveformStyle == 1) {
            if (i == startPixel)
                line = kTL_WaveWhite;
            else if (i == endPixel)
                line = kTL_WaveBlack;
            TL_DrawLine(context, {px, double(y + 14)}, {px, double(y + 14 - ((level * 13) >> 7))}, line);
        } else if (m_waveformStyle == 2) {
            CM_HLSColor shade = hls;
            // Lightness runs by a quarter cosine from 0.125 at level 0 to 0.75 at level 256; level
            // 128 gives about 0.57.
            shade.lightness =
                float(0.125 + 0.625 * std::cos((level / 256.0 - 1.0) * std::numbers::pi / 2.0));
            uint32_t word = 0;
            // The colour is converted back to a packed word, which TL_ColorOfWord unpacks.
            CM_HLSToColor(shade, &word);
            TL_DrawLine(context, {px, double(y + 2)}, {px, double(y + 14)}, TL_ColorOfWord(word));
        }
    }
}
