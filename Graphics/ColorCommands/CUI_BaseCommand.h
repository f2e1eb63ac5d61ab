#pragma once

#include "Commands/UT_CommandContext.h"

#include <cstdint>

class CM_Color;
class CM_Palette;
class CM_PaletteList;
class CUI_ColorViewImp;

// What every colour and palette command keeps: where to find the palette
// again (never a pointer to it: palettes come and go between runs), the view
// to tell, and the scene to bring back before running on undo or redo.
class CUI_BaseCommand {
public:
    CUI_BaseCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId)
        : m_paletteList(paletteList), m_paletteId(paletteId), m_view(view), m_context(0, sceneId)
    {
    }

    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    int64_t GetPaletteId() const { return m_paletteId; }
    CUI_ColorViewImp* GetView() const { return m_view; }
    int32_t GetSceneId() const { return m_context.GetSceneID(); }

protected:
    CM_Palette* FindPalette() const;
    void ActivateCommandContext() const { m_context.Activate(); }

    CM_PaletteList* m_paletteList;
    int64_t m_paletteId;
    CUI_ColorViewImp* m_view;
    UT_CommandContext m_context;
};

// A command about one colour of a palette.
class CUI_ColorCommand : public CUI_BaseCommand {
public:
    CUI_ColorCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view, int32_t sceneId,
                     int64_t colorId)
        : CUI_BaseCommand(paletteList, paletteId, view, sceneId), m_colorId(colorId)
    {
    }

    int64_t GetColorId() const { return m_colorId; }

protected:
    // The colour registered under the id, or null. An id that is no longer
    // registered must not fall back to "NoColor": editing or renaming that
    // would change the fixed colour every unknown id resolves to.
    CM_Color* FindRegisteredColor() const;

    int64_t m_colorId;
};
