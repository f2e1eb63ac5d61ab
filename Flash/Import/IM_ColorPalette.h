#pragma once

#include "Color/CM_RGBA.h"
#include "Color/GR_Color.h"
#include "Illustrator/IM_CMYK.h"
#include "Illustrator/IM_GradientDefinition.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CM_Color;
class CM_Palette;
class CM_PaletteList;
class UT_UndoRedoManager;

// The palette an import fills: colours are collected once each, and the
// palette joins the project only when the import asks, as an undoable step
// (in the history's open group when there is one). An import that keeps
// nothing therefore leaves the palette list as it was.
//
// Colours by RGBA value are named "Color"; colours by CMYK value and
// gradient colours are named by one running number, 1, 2, 3 ...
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

    bool HasColor(const IM_CMYK& value) const;
    // The shared reference of the value's colour; empty when not registered.
    GR_ColorRef GetColor(const IM_CMYK& value) const;
    // Registers the value with a new colour: the given RGBA one, else the
    // value's own conversion. False when no colour could be made.
    bool AddColor(const IM_CMYK& value, const CM_RGBA* rgba = nullptr);
    // A new numbered colour without a CMYK entry.
    CM_Color* AddRGBColor(const CM_RGBA& color);

    bool HasGradient(const std::string& name) const;
    const IM_GradientDefinition* GetGradient(const std::string& name) const;
    void SetGradient(const std::string& name, std::unique_ptr<IM_GradientDefinition> definition);
    // A new numbered colour of the named definition, placed on the axis.
    bool MakeGradientColor(const GR_GradientGeometry& axis, const std::string& name, GR_ColorRef& out);

    // Adds the palette to the project with its undo "Remove Palette"; false,
    // and nothing recorded, when it holds no colour.
    bool Commit();
    // Drops the palette, from the project too when it was added.
    void RemovePalette();
    // The next colour's name ("%i" of the counter); the counter moves on.
    std::string NextColorName();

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
    std::map<uint32_t, GR_ColorRef> m_cmykColors;
    std::map<std::string, std::unique_ptr<IM_GradientDefinition>> m_gradients;
    int32_t m_counter = 1;
};
