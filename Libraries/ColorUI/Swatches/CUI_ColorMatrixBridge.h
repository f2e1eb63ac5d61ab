#pragma once

class CM_BaseColorObj;

// The swatch matrix's view as its engine object knows it. The engine object
// hands colours to it only through ColorMatrix_add, with this pointer as the
// view; the window side installs the append that casts it back.
class CUI_ColorMatrixBridge {
public:
    // Appends a swatch for the colour; answers its index.
    virtual int AddColor(CM_BaseColorObj* color) = 0;

protected:
    ~CUI_ColorMatrixBridge() = default;
};
