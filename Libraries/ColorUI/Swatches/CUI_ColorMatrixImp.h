#pragma once

#include <cstdint>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class CUI_ColorMatrixBridge;
class CUI_ColorViewImp;
class NSGraphicsContext;
class UT_UndoRedoManager;

// The swatch matrix's engine side: the palette it shows, and the moves of
// its colours, each recorded as one undoable "Move Color".
class CUI_ColorMatrixImp {
public:
    explicit CUI_ColorMatrixImp(CUI_ColorMatrixBridge* owner) : m_owner(owner) {}

    // Shows the palette of that id: every colour goes to the view, in order.
    // An id the list does not hold shows nothing.
    void SetPalette(CM_PaletteList* paletteList, int64_t paletteId);
    void SetUndoRedoManager(UT_UndoRedoManager* history) { m_history = history; }
    // Moves the colour at `from` to `to` (counted after its removal) and
    // records the move back, which tells `paletteEditor` after undo and redo.
    // Nothing happens for indexes outside the palette or equal ones.
    bool Move(int from, int to, CUI_ColorViewImp* paletteEditor);

    CM_Palette* GetPalette() const { return m_palette; }
    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    UT_UndoRedoManager* GetUndoRedoManager() const { return m_history; }

private:
    CM_Palette* m_palette = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    UT_UndoRedoManager* m_history = nullptr;
    CUI_ColorMatrixBridge* m_owner;
};

// Plain entries of the window side; each does nothing (or answers null or
// false) for a null engine object.
CUI_ColorMatrixImp* CUI_ColorMatrixImp_create(CUI_ColorMatrixBridge* owner);
void CUI_ColorMatrixImp_delete(CUI_ColorMatrixImp* imp);
bool CUI_ColorMatrixImp_move(CUI_ColorMatrixImp* imp, int from, int to, CUI_ColorViewImp* paletteEditor);
void CUI_ColorMatrixImp_setPalette(CUI_ColorMatrixImp* imp, CM_PaletteList* paletteList, int64_t paletteId);
void CUI_ColorMatrixImp_setUndoRedoManager(CUI_ColorMatrixImp* imp, UT_UndoRedoManager* history);
// The colour's name in UTF-8 (valid while the colour keeps it); null for
// a null colour.
const char* CUI_ColorMatrixImp_colorName(const CM_BaseColorObj* color);
// The swatch over left x, top y, right x + width, bottom y + height.
void CUI_ColorMatrixImp_drawSwatch(CUI_ColorMatrixImp* imp, int x, int y, int width, int height,
                                   NSGraphicsContext* context, const CM_BaseColorObj* color);
