#pragma once

class CUI_ColorMatrix;
class CUI_ColorViewImp;
class QScrollArea;

// What the swatch matrix asks of the palette editor that holds it.
class CUI_ColorMatrixOwner {
public:
    // The palette editor's engine object, told after a move is undone or
    // redone.
    virtual CUI_ColorViewImp* impRef() const = 0;
    // The scroll view around the matrix; its scroll bars follow the
    // presentation.
    virtual QScrollArea* scrollView() const = 0;
    // A double click on a swatch: open the colour in the colour panel.
    virtual void onShowPickerEdit(CUI_ColorMatrix* matrix) = 0;

protected:
    ~CUI_ColorMatrixOwner() = default;
};
