#pragma once

#include "Model/TL_Layer.h"

#include <cstdint>

class AS_SoundLevel;
class TL_LayerList;

// A sound: its bar may show the sound's waveform.
class TL_SoundLayer : public TL_Layer {
public:
    TL_SoundLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart, int trackLength,
                  const TL_Color& barColor, const TL_Color& rowColor, const std::string* note, bool excluded,
                  AS_SoundLevel* level, TL_LayerList* owner);

    void Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells, bool drawMark,
              int firstColumn, int columnCount, const TL_IndexMapper& mapper) override;
    const char* GetTypeName() const override { return "sound_element"; }
    bool CanHaveChildren() const override { return false; }
    bool CanBeChild() const override { return false; }
    bool CanMoveTrack(const TL_CellsSelection& cells) const override;

    // Reads the style from the colour preferences: 1 peak lines, 2 shaded
    // columns, anything else no waveform.
    void UpdateWaveformStyle();
    int GetWaveformStyle() const { return m_waveformStyle; }
    AS_SoundLevel* GetLevel() const { return m_level; }
    void SetLevel(AS_SoundLevel* level) { m_level = level; }
    TL_LayerList* GetOwner() const { return m_owner; }
    void SetOwner(TL_LayerList* owner) { m_owner = owner; }

    // One level byte per pixel column for the frames from `firstFrame` to
    // `lastFrame`; the buffer is cleared first.
    // Virtual so that a sound can be stood in for.
    virtual void GetWaveform(int firstFrame, int lastFrame, int pixels, uint8_t* levels) const;

private:
    void DrawWaveform(cairo_t* context, int x, int y, int columnWidth, bool selected, const TL_CellsSelection& cells,
                      int firstColumn, int columnCount, const TL_IndexMapper& mapper);

    int m_waveformStyle = 0;
    AS_SoundLevel* m_level = nullptr;
    TL_LayerList* m_owner = nullptr;
};
