#pragma once

#include <cstdint>

// The colour panel's view as the colour and palette commands see it: they
// tell it about each change so that it shows the palette and colour
// concerned. The panel implements it; the commands never own it.
class CUI_ColorViewImp {
public:
    virtual ~CUI_ColorViewImp() = default;

    // Removes the colour from the palette (CM_Palette::RemoveColor, which
    // deletes it), then shows the colour that took its place.
    virtual void RemoveColor(int64_t paletteId, int64_t colorId) = 0;
    virtual void OnColorAdded(int64_t paletteId, int64_t colorId) = 0;
    virtual void OnColorEdited(int64_t paletteId, int64_t colorId) = 0;
    virtual void OnColorRenamed(int64_t paletteId, int64_t colorId) = 0;
    virtual void OnColorMoved(int index, int64_t paletteId) = 0;
    // Phase 1 before the palette is replaced by a restored copy, 0 after.
    virtual void OnPaletteReplaced(int64_t paletteId, int phase) = 0;
    virtual void OnPaletteRenamed(int64_t paletteId) = 0;
    virtual void OnFlavourSelected(int64_t paletteId) = 0;
    virtual void OnPaletteTinted(int64_t paletteId) = 0;

    // The rename dialog's checks (UTF-8 names, compared byte for byte):
    // whether a palette of the project, or a flavour of the current palette,
    // has that name.
    virtual bool PaletteNameExists(const char* name) const = 0;
    virtual bool FlavourNameExists(const char* name) const = 0;
};
