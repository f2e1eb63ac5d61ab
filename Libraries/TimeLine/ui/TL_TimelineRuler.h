#pragma once

#include <QWidget>

class QTimer;
class TL_TracksView;
class TL_TracksViewImpl;

// The frame ruler above a tracks view. It shares the pane's engine object
// with the tracks below and follows their horizontal scroll; a press and
// drag moves the current frame or a playback handle.
class TL_TimelineRuler : public QWidget {
public:
    explicit TL_TimelineRuler(QWidget* parent = nullptr);
    ~TL_TimelineRuler() override;

    void SetImplementation(TL_TracksViewImpl* impl) { m_impl = impl; }
    TL_TracksViewImpl* Implementation() const { return m_impl; }
    void SetTracksView(TL_TracksView* view);
    TL_TracksView* TracksView() const { return m_tracksView; }

    void ReloadData();
    void UpdateCurrentFrame();
    // Ruler x = tracks x + offset: minus the tracks' horizontal scroll.
    int HorizontalOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DragStep(QPoint point, Qt::KeyboardModifiers modifiers);
    void AutoscrollTick();
    void ScrollTracksTo(QPoint rulerPoint);
    void EndDrag();

    TL_TracksViewImpl* m_impl = nullptr;
    TL_TracksView* m_tracksView = nullptr;
    QTimer* m_timer = nullptr;
    bool m_dragging = false;
    Qt::KeyboardModifiers m_modifiers;
};
