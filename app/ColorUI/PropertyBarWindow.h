#pragma once

#include <QWidget>

#include <array>

class CameraTabView;
class DrawingTabView;
class EmptyTabView;
class PegTabView;
class QComboBox;
class QStackedWidget;
class TrajectoryTabView;

// The property bar's window: the tab switch over a tab view of eight items,
// and every tab view the bar puts into them. Views that no item holds wait
// hidden on a shelf.
class PropertyBarWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemCount = 8;
    // The curve tabs, by the curve type they edit (0 vertical scale, 1
    // horizontal scale, 2 velocity, 3 rotation, 4 field of view, 5 motion
    // path, 6 pivot path).
    static constexpr int kCurveCount = 7;
    // The curve types from which on the tabs plot a path, one axis at a time.
    static constexpr int kFirstPathCurve = 5;

    explicit PropertyBarWindow(QWidget* parent = nullptr);

    QComboBox* tabSwitch() const { return m_tabSwitch; }
    QStackedWidget* tabView() const { return m_tabView; }
    CameraTabView* cameraTab() const { return m_cameraTab; }
    DrawingTabView* elementTab() const { return m_elementTab; }
    PegTabView* pegTab() const { return m_pegTab; }
    TrajectoryTabView* trajectoryTab() const { return m_trajectoryTab; }
    EmptyTabView* emptyTab() const { return m_emptyTab; }
    QWidget* curveTab(int type) const { return m_curveTabs[type]; }

    // The view an item holds, or null.
    QWidget* viewOfItem(int item) const;
    // Puts a view into an item; the view it held goes to the shelf.
    void setViewOfItem(int item, QWidget* view);
    int selectedItem() const;
    void selectItem(int item);

private:
    QComboBox* m_tabSwitch;
    QStackedWidget* m_tabView;
    QWidget* m_shelf;
    std::array<QWidget*, kItemCount> m_items{};
    CameraTabView* m_cameraTab;
    DrawingTabView* m_elementTab;
    PegTabView* m_pegTab;
    TrajectoryTabView* m_trajectoryTab;
    EmptyTabView* m_emptyTab;
    std::array<QWidget*, kCurveCount> m_curveTabs{};
};
