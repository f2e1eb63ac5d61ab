#pragma once

#include "DragMatrix.h"

#include <QCheckBox>

class DS_PelmoGridObservable;
class ZVMatrix;

// One row of the element list: a check box titled with the element's name,
// checked while the element is shown. Only its box toggles it; a press on
// its name goes to the list, which selects the row and may drag it.
class ZVMatrixCell : public QCheckBox, public DragMatrixCell {
public:
    explicit ZVMatrixCell(ZVMatrix* matrix);

    QRect titleRectForBounds(const QRect& bounds) const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    ZVMatrix* m_matrix;
};

// The exposure sheet's element list: one check box per element of the
// current scene, the first element at the bottom. Checking shows an element,
// unchecking hides it, a drag moves it to another place. The list knows
// nothing of the document: it reports what the user did through its own
// observable, and the sheet's engine, which observes it, makes the edit and
// fills the list again.
class ZVMatrix : public DragMatrix {
public:
    explicit ZVMatrix(QWidget* parent = nullptr);
    ~ZVMatrix() override;

    // The context help tag of every element list.
    int tag() const { return -1071; }
    // The observers of shown (7), moved (8) and hidden (9) elements.
    DS_PelmoGridObservable* observable() const { return m_observable; }

    int count() const override { return numberOfRows(); }
    // Item indices are element indices; the rows run the other way.
    int rowOfIndex(int index) const;
    int indexOfRow(int row) const;
    ZVMatrixCell* cellOfIndex(int index) const;

    // Appends an item at the end of the element order (the top row).
    void addItem(const QString& title, bool visible);
    void setItem(const QString& title, bool visible, int index);
    void setValue(bool value, int index);
    void removeItemAtIndex(int index);
    void removeAllItems();
    // Selects a row without touching its check box.
    void selectCellAtRow(int row, int column);

    void dropped(int from, int to) override;

    // The cells take the view's width (their height stays): the list's
    // scroll view shows them whole across, whatever its size.
    void frameChanged(const QWidget& view);
    void followWidthOf(QWidget* view);

    void setLevelVisible(bool visible) { m_levelVisible = visible; }
    bool levelVisible() const { return m_levelVisible; }

protected:
    QWidget* makeCell() override;
    void cellClicked(int row, int column) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The action of every check box, once its state has changed.
    void cellChanged(ZVMatrixCell* cell);
    void sizeToCells();

    DS_PelmoGridObservable* m_observable;
    bool m_levelVisible = false;
    bool m_flipped = true;
    QPointer<QWidget> m_widthSource;
};
