#pragma once

#include <QPointer>
#include <QScrollArea>

class EditorView;
class QLabel;
class QSlider;
class SplineRulerView;
class VerticalCaption;

// The scroll area of the curve editor dialogs: the curve view scrolled
// inside it, a ruler along each axis in the viewport's margins with the
// axis titles in their far bands (the value title turned), and a zoom
// slider at the start of each scroll bar.
class SplineScrollView : public QScrollArea {
    Q_OBJECT
public:
    // The value axis's ruler: the widest labels and its ticks.
    static constexpr int kVerticalRuleThickness = 8 + 65;
    // What the vertical ruler keeps for its turned title.
    static constexpr int kVerticalTitleThickness = 17;
    // The room kept around each zoom slider along its scroll bar.
    static constexpr int kSliderInset = 2;

    explicit SplineScrollView(QWidget* parent = nullptr);

    int tag() const { return -1088; }
    // Scrolls the curve view and hosts its rulers, titles and sliders.
    void setDocumentView(EditorView* view);
    EditorView* documentView() const { return m_view; }

    QSlider* horizontalZoomer() const { return m_hZoomer; }
    QSlider* verticalZoomer() const { return m_vZoomer; }
    QLabel* horizontalTitle() const { return m_hTitle; }
    VerticalCaption* verticalTitle() const { return m_vTitle; }
    SplineRulerView* horizontalRuler() const { return m_hRuler; }
    SplineRulerView* verticalRuler() const { return m_vRuler; }

    // Places the rulers in the viewport's margins.
    void tile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* sliderHolder(QSlider* slider, Qt::Orientation orientation);

    QPointer<EditorView> m_view;
    QSlider* m_hZoomer;
    QSlider* m_vZoomer;
    QLabel* m_hTitle;
    VerticalCaption* m_vTitle;
    SplineRulerView* m_hRuler;
    SplineRulerView* m_vRuler;
};
