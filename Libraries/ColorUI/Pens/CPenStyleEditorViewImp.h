#pragma once

#include "Pen/GR_PenStyleObservable.h"

#include <string>

class CAnimationSetObj;
class CPenStyle;
class CPenStyleEditorViewBridge;
class CPenStyleList;
class UT_UndoRedoManager;

// The engine side of the pen style editor: it changes the current pen's
// sizes, turns edits into pen commands and follows the editing mode the
// drawing tools announce. A slider drag is one undo step: only the first
// commit after `newUndoStep` was set is recorded.
class CPenStyleEditorViewImp final : public GR_PenStyleObserverInterface {
public:
    explicit CPenStyleEditorViewImp(CPenStyleEditorViewBridge* view);
    ~CPenStyleEditorViewImp();
    CPenStyleEditorViewImp(const CPenStyleEditorViewImp&) = delete;
    CPenStyleEditorViewImp& operator=(const CPenStyleEditorViewImp&) = delete;

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;

    void SetDocument(CAnimationSetObj* set);
    void SetPresets(CPenStyleList* penList, UT_UndoRedoManager* history);

    int GetMin() const;
    int GetMax() const;
    int GetSmooth() const;
    int GetSizeMultiplier() const;

    void CommitValues(int maxSize, int minSize, int smooth, bool fromMaxSlider, bool oneShot);
    void SetCurrentValues(int maxSize, int minSize, int smooth, bool notify);
    void SetNewUndoStep(bool value) { m_newUndoStep = value; }
    bool GetNewUndoStep() const { return m_newUndoStep; }
    bool IsFullMode() const { return m_fullMode; }
    void NewPen();
    // The preset must be one of the list's; it is removed at its own place.
    void DeletePen(const CPenStyle* pen);
    void ReleaseCapture(int maxSize);

    // Reached by the pen commands.
    void UpdateUI(bool full);
    void SelectionChange(bool notify);

    // Ignoring case.
    bool NameExists(const std::string& name) const;
    // The current pen's name, or when a preset has it, its base followed by
    // the first free number from 2 ("%s %d").
    std::string NewPenName(const std::string& name) const;

    // What typed values become: sizes 1 to 999, smoothing 0 to 10.
    static int ClampSize(int value);
    static int ClampSmooth(int value);
    // Keeps minimum <= maximum: the size that did not move follows the one
    // that did.
    static void KeepMinAtMostMax(int& minSize, int& maxSize, bool minimumMoved);

private:
    int32_t CurrentSceneId() const;

    CPenStyleEditorViewBridge* m_view;
    CAnimationSetObj* m_set = nullptr;
    CPenStyleList* m_penList = nullptr;
    bool m_newUndoStep = true;
    bool m_fullMode = true;
    UT_UndoRedoManager* m_history = nullptr;
};

// Plain entries of the view; each does nothing and answers 0 for a null
// engine object.
CPenStyleEditorViewImp* PenStyleEditorImp_create(CPenStyleEditorViewBridge* view);
void PenStyleEditorImp_delete(CPenStyleEditorViewImp* imp);
void PenStyleEditorImp_setDocument(CPenStyleEditorViewImp* imp, CAnimationSetObj* set);
int PenStyleEditorImp_getMin(const CPenStyleEditorViewImp* imp);
int PenStyleEditorImp_getMax(const CPenStyleEditorViewImp* imp);
int PenStyleEditorImp_getSmooth(const CPenStyleEditorViewImp* imp);
int PenStyleEditorImp_getSizeMultiplier(const CPenStyleEditorViewImp* imp);
void PenStyleEditorImp_commit(CPenStyleEditorViewImp* imp, int maxSize, int minSize, int smooth, bool fromMaxSlider,
                              bool oneShot);
void PenStyleEditorImp_setCurrentValues(CPenStyleEditorViewImp* imp, int maxSize, int minSize, int smooth,
                                        bool notify);
void PenStyleEditorImp_setNewUndoStep(CPenStyleEditorViewImp* imp, bool value);
void PenStyleEditorImp_newPen(CPenStyleEditorViewImp* imp);
void PenStyleEditorImp_deletePen(CPenStyleEditorViewImp* imp, const CPenStyle* pen);
void PenStyleEditorImp_releaseCapture(CPenStyleEditorViewImp* imp, int maxSize);
