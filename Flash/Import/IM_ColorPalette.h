#pragma once

#include "Color/CM_RGBA.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>

class CM_Color;
class CM_Palette;
class CM_PaletteList;
class UT_UndoRedoManager;

// The palette an import fills: colours are collected once each, and the
// palette joins the project only when the import asks, as an undoable step
// (in the history's open group when there is one).
class IM_ColorPalette
{
public:
    IM_ColorPalette(const UT_String& name, CM_PaletteList* paletteList, UT_UndoRedoManager* history,
                    int32_t sceneId = 0);
    ~IM_ColorPalette();
    IM_ColorPalette(const IM_ColorPalette&) = delete;
    IM_ColorPalette& operator=(const IM_ColorPalette&) = delete;

    // The stored colour of that value, made on first request.
    CM_Color* AddColor(const CM_RGBA& color);
    // Adds the palette to the project under a unique name and records its
    // removal for undo; false when it was added already or there is no list.
    bool AddPaletteToProject(const char* undoTitle);

    CM_Palette* GetPalette() const { return m_palette; }
    bool IsAdded() const { return m_added; }

private:
    CM_PaletteList* m_paletteList;
    UT_UndoRedoManager* m_history;
    int32_t m_sceneId;
    CM_Palette* m_palette = nullptr;
    // Colours by packed RGBA.
    std::map<uint32_t, CM_Color*> m_colors;
    bool m_added = false;
};
