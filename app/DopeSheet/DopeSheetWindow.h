#pragma once

#include <QMainWindow>

#include <functional>

class CPelmoGrid;
class CStaticLightMatrix;
class CStaticLightTableView;
class DopeSheetDrawer;
class PopupButton;
class QAbstractButton;
class QScrollArea;
class ZVMatrix;

// The exposure-sheet window's views, laid out: the scene button and the
// second tool button above the grid, the element list's drawer on the left
// edge and the static light table's panel on the right. A main window, so that
// it carries the program's menu bar: the sheet's commands of the Element
// menu are answered only while the sheet is the active window.
class DopeSheetWindow : public QMainWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DopeSheetWindow(QWidget* parent = nullptr);

    CPelmoGrid* grid() const { return m_grid; }
    ZVMatrix* elementList() const { return m_elementList; }
    QScrollArea* listScrollView() const;
    CStaticLightMatrix* lightTable() const { return m_lightTable; }
    // The light table's panel in its drawer: the matrix in its scroll view,
    // with the panel's context menu.
    CStaticLightTableView* lightTablePanel() const { return m_lightTablePanel; }
    DopeSheetDrawer* listDrawer() const { return m_listDrawer; }
    DopeSheetDrawer* lightTableDrawer() const { return m_lightTableDrawer; }
    PopupButton* sceneButton() const { return m_sceneButton; }
    QAbstractButton* toolButton() const { return m_toolButton; }
    // The buttons that show and hide the two drawers.
    QAbstractButton* listDrawerButton() const { return m_listDrawerButton; }
    QAbstractButton* lightTableDrawerButton() const { return m_lightTableDrawerButton; }

    // Told when the window is resized or stops being the active window.
    std::function<void()> didResize;
    std::function<void()> didResignKey;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CPelmoGrid* m_grid;
    ZVMatrix* m_elementList;
    CStaticLightTableView* m_lightTablePanel;
    CStaticLightMatrix* m_lightTable;
    DopeSheetDrawer* m_listDrawer;
    DopeSheetDrawer* m_lightTableDrawer;
    PopupButton* m_sceneButton;
    QAbstractButton* m_toolButton;
    QAbstractButton* m_listDrawerButton;
    QAbstractButton* m_lightTableDrawerButton;
};
