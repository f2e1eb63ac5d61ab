#pragma once

// What the preset list's engine object asks of the list it serves.
class PenSizeMatrixBridge {
public:
    // Rebuilds the rows from the presets, keeping the selected index.
    virtual void Recalc() = 0;
    // -1 clears the selection; an index past the last preset selects the
    // last one. Answers the index selected.
    virtual int SetSelection(int index) = 0;
    // The selected preset, or -1.
    virtual int GetSelection() const = 0;
    virtual void RedrawCell(int index) = 0;

protected:
    ~PenSizeMatrixBridge() = default;
};
