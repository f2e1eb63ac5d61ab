#pragma once

#include "Pens/PenSizeMatrixBridge.h"

#include <QWidget>

#include <functional>

class CAnimationSetObj;
class PenSizeMatrixImp;
class QLineEdit;

// The list of pen presets: one row per preset with its preview, minimum,
// maximum, smoothing and name. A click selects a preset; a double click on
// a size or the name edits it in place in a field laid over that part.
class PenSizeMatrix : public QWidget, public PenSizeMatrixBridge {
    Q_OBJECT
public:
    static constexpr int kCellHeight = 18;
    enum Attribute : int { kPreview = 0, kMin = 1, kMax = 2, kSmooth = 3, kName = 4 };

    explicit PenSizeMatrix(QWidget* parent = nullptr);
    ~PenSizeMatrix() override;

    void setWorkingDoc(CAnimationSetObj* set);
    void recalc();
    // Rows as wide as the list's scroll view.
    void setCustomSize();
    int count() const;
    int selection() const { return m_selection; }
    int setSelection(int index);
    PenSizeMatrixImp* impRef() const { return m_imp; }
    int tag() const { return -1016; }
    // Opens the field over the selected preset's name.
    void startCurrentEdit();
    void startEdit(int row, int attribute);
    QLineEdit* fieldEditor() const { return m_editor; }
    // The part of a row at x (the rows' own layout), -1 for none.
    static int attributeAt(int x, int width);
    static QRect rectFor(int attribute, const QRect& cell);

    // Sent after a click on a preset (the editor's `penSelChanged:`), and
    // with the typed text of a size edited in place.
    std::function<void()> action;
    std::function<void(int attribute, int value)> sizeEdited;

    // PenSizeMatrixBridge
    void Recalc() override { recalc(); }
    int SetSelection(int index) override { return setSelection(index); }
    int GetSelection() const override { return selection(); }
    void RedrawCell(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void endEdit(bool commit);
    int rowAt(const QPoint& point) const;

    PenSizeMatrixImp* m_imp;
    int m_selection = -1;
    int m_rows = 1;
    int m_attributeToEdit = kName;
    int m_editRow = -1;
    QLineEdit* m_editor = nullptr;
};

// The preview of the current pen.
class PenStyleView : public QWidget {
    Q_OBJECT
public:
    PenStyleView(PenSizeMatrix* matrix, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PenSizeMatrix* m_matrix;
};
