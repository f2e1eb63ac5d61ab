#pragma once

class CM_BaseColorObj;

// The colour panel's client (the palette editor): it receives every change
// at once and decides what it records for undo.
class CUI_ColorPickerInterface {
public:
    virtual bool supportGradient() const = 0;
    // The colour stays the panel's and changes with the next edit: the
    // client copies what it keeps.
    virtual void onColorChange(CM_BaseColorObj* color, const char* name) = 0;

protected:
    ~CUI_ColorPickerInterface() = default;
};
