#pragma once

class PenSizeMatrixImp;

// What the pen style editor's engine object asks of its view.
class CPenStyleEditorViewBridge {
public:
    // Mode 0 full editing, 1 width-only editing, 2 new sizes to show.
    virtual void OnUpdate(int mode, int minSize, int maxSize, int smooth) = 0;
    virtual PenSizeMatrixImp* GetMatrixImp() = 0;
    // The selected preset, or -1.
    virtual int GetSelection() = 0;
    virtual void UpdateUI(bool full) = 0;
    // Takes the selected preset's sizes into the current pen.
    virtual void SelectionChange(bool notify) = 0;

protected:
    ~CPenStyleEditorViewBridge() = default;
};
