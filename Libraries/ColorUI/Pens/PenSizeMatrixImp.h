#pragma once

#include <cstdint>

class CAnimationSetObj;
class CPenStyle;
class CPenStyleList;
class PenSizeMatrixBridge;
class UT_UndoRedoManager;
typedef struct _cairo cairo_t;

// The engine side of the pen preset list: the project's presets, their
// previews and the in-place rename, recorded as one "Rename Pen" step.
class PenSizeMatrixImp {
public:
    explicit PenSizeMatrixImp(PenSizeMatrixBridge* matrix) : m_matrix(matrix) {}

    // The presets and history of the project; null for none.
    void SetDocument(CAnimationSetObj* set);
    void SetPresets(CPenStyleList* penList, UT_UndoRedoManager* history);
    CPenStyleList* GetPenList() const { return m_penList; }
    UT_UndoRedoManager* GetHistory() const { return m_history; }
    // The scene the project shows now (0 without a project).
    int32_t CurrentSceneId() const;

    // Accessors of a preset by index; an index outside the list reads as no
    // preset (null, 0, an empty name) rather than past the end.
    int GetCount() const;
    CPenStyle* GetPen(int index) const;
    int GetMin(int index) const;
    int GetMax(int index) const;
    int GetSmooth(int index) const;
    // A new UTF-8 copy that the caller frees with delete[].
    char* CopyName(int index) const;
    // Ignoring case.
    bool NameExists(const char* name) const;

    void RecalcAndSelect(int index);
    int GetSelection() const;
    int SetSelection(int index);
    void RedrawCell(int index);

    // Renames the preset through the history; the same name does nothing.
    void RenamePen(int index, const char* name);

    // The preset's (or the current pen's) preview over left x, top
    // y + height, right x + width, bottom y.
    void DrawPen(cairo_t* context, int index, int x, int y, int width, int height, uint32_t outer,
                 uint32_t inner) const;
    void DrawCurrentPen(cairo_t* context, int x, int y, int width, int height) const;

private:
    PenSizeMatrixBridge* m_matrix;
    CAnimationSetObj* m_set = nullptr;
    CPenStyleList* m_penList = nullptr;
    UT_UndoRedoManager* m_history = nullptr;
};

// Plain entries of the window side; each does nothing and answers 0 (-1 for
// the count) for a null engine object.
PenSizeMatrixImp* PenSizeMatrixImp_create(PenSizeMatrixBridge* matrix);
void PenSizeMatrixImp_delete(PenSizeMatrixImp* imp);
void PenSizeMatrixImp_setDocument(PenSizeMatrixImp* imp, CAnimationSetObj* set);
int PenSizeMatrixImp_getCount(const PenSizeMatrixImp* imp);
CPenStyle* PenSizeMatrixImp_getPen(const PenSizeMatrixImp* imp, int index);
int PenSizeMatrixImp_getMin(const PenSizeMatrixImp* imp, int index);
int PenSizeMatrixImp_getMax(const PenSizeMatrixImp* imp, int index);
int PenSizeMatrixImp_getSmooth(const PenSizeMatrixImp* imp, int index);
char* PenSizeMatrixImp_copyName(const PenSizeMatrixImp* imp, int index);
void PenSizeMatrixImp_renamePen(PenSizeMatrixImp* imp, int index, const char* name);
void PenSizeMatrixImp_drawPen(const PenSizeMatrixImp* imp, cairo_t* context, int index, int x, int y, int width,
                              int height, uint32_t outer, uint32_t inner);
void PenSizeMatrixImp_drawCurrentPen(const PenSizeMatrixImp* imp, cairo_t* context, int x, int y, int width,
                                     int height);
