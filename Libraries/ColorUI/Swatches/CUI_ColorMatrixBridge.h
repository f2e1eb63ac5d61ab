#pragma once

class CM_BaseColorObj;

// What the swatch matrix's engine object asks of its view.
class CUI_ColorMatrixBridge {
public:
    // Appends a swatch for the colour; answers its index.
    virtual int AddColor(CM_BaseColorObj* color) = 0;

protected:
    ~CUI_ColorMatrixBridge() = default;
};
