#pragma once

#include "DragMatrix.h"

#include "Swatches/CUI_ColorMatrixBridge.h"

#include <cstdint>
#include <functional>
#include <vector>

class CM_BaseColorObj;
class CM_PaletteList;
class CUI_ColorMatrixImp;
class CUI_ColorMatrixOwner;
class UT_UndoRedoManager;

// The colours of one palette as swatches: a list (one per row, the colour
// and its name) or a grid (swatches only, 17 x 16, filling the columns from
// top to bottom). A click picks a colour, a double click opens it in the
// colour panel, and dragging a swatch to another place reorders the palette
// as one undoable "Move Color".
class CUI_ColorMatrix : public DragMatrix, public CUI_ColorMatrixBridge {
    Q_OBJECT
public:
    static constexpr int kGridCellWidth = 17;
    static constexpr int kCellHeight = 16;
    static constexpr int kListSwatchWidth = 16;
    static constexpr int kNameInset = 6;

    explicit CUI_ColorMatrix(CUI_ColorMatrixOwner* owner, QWidget* parent = nullptr);
    ~CUI_ColorMatrix() override;

    void setPalette(CM_PaletteList* paletteList, int64_t paletteId);
    void setUndoRedoManager(UT_UndoRedoManager* history);
    // Empties the matrix and lays it out again.
    void unloadColor();
    int add(CM_BaseColorObj* color);
    // Answers the count left.
    int deleteString(int index);
    // Empties the colours without laying out.
    void resetContent();
    void showText(bool flag);
    bool isShowText() const { return m_text; }
    int count() const override { return int(m_colorItems.size()); }
    // The colour shown at a place: while a swatch is dragged, the order the
    // drop would give, with a gap (null) where it would land.
    CM_BaseColorObj* getColorWithIndex(int index) const;
    // The colour of a swatch index, whatever is dragged; null past the end.
    CM_BaseColorObj* colorAt(int index) const
    {
        return index >= 0 && index < count() ? m_colorItems[size_t(index)] : nullptr;
    }
    // The swatch index of a cell, -1 for none or an empty one.
    int getIndexForCell(const QWidget* cell) const;
    CUI_ColorMatrixImp* impRef() const { return m_matrixImp; }
    // Sizes the matrix for the presentation within its clip view.
    void setCustomSize();
    void recalc();
    QString dragType() const override;
    void dropped(int from, int to) override;
    int tag() const { return -1019; }
    // What a click sends, whether or not it hit a swatch.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // CUI_ColorMatrixBridge
    int AddColor(CM_BaseColorObj* color) override { return add(color); }

protected:
    QWidget* makeCell() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rememberedSelection() const;
    // The remembered index while it names a colour, else the last colour.
    void reselect(int remembered);
    void recalcWithText();
    void recalcWithoutText();
    void removeAllCells();
    void followClipView();
    int indexAtPoint(QPoint point) const;

    CUI_ColorMatrixOwner* m_owner;
    bool m_text = true;
    std::vector<CM_BaseColorObj*> m_colorItems;
    CUI_ColorMatrixImp* m_matrixImp;
    QWidget* m_clipView = nullptr;
    std::function<void()> m_action;
    bool m_loading = false;
};
