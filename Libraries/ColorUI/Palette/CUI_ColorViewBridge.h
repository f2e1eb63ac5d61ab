#pragma once

#include <cstdint>

class CM_BaseColorObj;

// What the palette editor's engine object asks of its view: the two pop-ups,
// the swatch matrix, the colour panel and the page.
class CUI_ColorViewBridge {
public:
    virtual void ClearPaletteMenu() = 0;
    // Equal names stay distinct items; answers the new item's index.
    virtual int AddPaletteName(const char* name) = 0;
    // -1 clears the pop-up's text.
    virtual void SelectPaletteItem(int index) = 0;
    virtual void ClearFlavourMenu() = 0;
    virtual int AddFlavourName(const char* name) = 0;
    virtual void SelectFlavourItem(int index) = 0;
    virtual int GetFlavourSelection() = 0;

    // The swatch matrix.
    virtual void SetColorListPalette(int64_t paletteId) = 0;
    virtual void UnloadColor() = 0;
    // -1 deselects every swatch.
    virtual void SetSelection(int index) = 0;
    virtual int GetSelection() = 0;
    virtual void ResetContent() = 0;
    virtual void AddColor(CM_BaseColorObj* color) = 0;
    virtual void DeleteString(int index) = 0;
    virtual void RedrawAllSwatches() = 0;
    // A negative index, or one past the swatches, redraws the selected one.
    virtual void RedrawSwatch(int index) = 0;

    // Only when the colour panel exists.
    virtual void NotifyPicker(CM_BaseColorObj* color, bool changeOldColor) = 0;
    virtual void UpdateButtonUI() = 0;
    // Brings the palette page forward.
    virtual void SetActivatePage() = 0;
    // True when the user confirms deleting the current palette.
    virtual bool ConfirmDeletePalette() = 0;

protected:
    ~CUI_ColorViewBridge() = default;
};
