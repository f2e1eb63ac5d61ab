#pragma once

#include "Curves/SplineRuler.h"

#include <QPointer>
#include <QWidget>

class EditorView;

// One ruler of the curve editor's scroll view, in the scroll area's viewport
// margin: the engine's ruler hands it the visible part of the curve view, and
// the curve view draws its axis into it. The horizontal ruler's edge line is
// its bottom, the vertical one's its right side; the accessory (the axis
// title) takes the far band.
class SplineRulerView : public QWidget, private SplineRulerClient {
    Q_OBJECT
public:
    explicit SplineRulerView(SplineRuler::Orientation orientation, QWidget* parent = nullptr);

    void setClientView(EditorView* view) { m_view = view; }
    EditorView* clientView() const { return m_view; }
    // The band the marks and labels take.
    void setRuleThickness(int thickness) { m_ruleThickness = thickness; }
    int ruleThickness() const { return m_ruleThickness; }
    // The title shown in the far band; reserves `thickness` for it.
    void setAccessoryView(QWidget* accessory, int thickness);
    QWidget* accessoryView() const { return m_accessory; }
    int reservedThicknessForAccessoryView() const { return m_accessoryThickness; }
    // Marks and labels plus the accessory band.
    int requiredThickness() const { return m_ruleThickness + m_accessoryThickness; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawXAxis(const UT_Rect& visible, bool drawHalfTick) override;
    void drawYAxis(const UT_Rect& visible, bool drawHalfTick) override;
    void placeAccessory();

    SplineRuler m_ruler;
    SplineRuler::Orientation m_orientation;
    QPointer<EditorView> m_view;
    QPointer<QWidget> m_accessory;
    struct _cairo* m_cr = nullptr;
    int m_ruleThickness = 0;
    int m_accessoryThickness = 0;
};
