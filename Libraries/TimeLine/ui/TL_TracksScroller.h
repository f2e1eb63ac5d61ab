#pragma once

#include <QScrollArea>

#include <functional>

class QSlider;
class TL_TracksView;

// Column width in pixels and frames per column for a zoom slider value.
struct TL_Zoom {
    int columnWidth;
    int framesPerColumn;
};
TL_Zoom TL_ZoomForSliderValue(int value);

// The scroll view of one tracks pane. It carries the zoom slider in the
// bottom-left corner, left of the horizontal scroll bar, and announces each
// scroll once with "TL_TracksDidScrolled" (sender: the tracks view).
class TL_TracksScroller : public QScrollArea {
public:
    static constexpr int kSliderWidth = 96;
    static constexpr int kSliderMinimum = 0;
    static constexpr int kSliderMaximum = 100;
    static constexpr int kSliderStart = 50;

    explicit TL_TracksScroller(QWidget* parent = nullptr);
    ~TL_TracksScroller() override;

    QSlider* ZoomSlider() const { return m_zoomSlider; }
    // The slider's action: applies the zoom for the slider's value.
    void SetZoomAction(std::function<void(int value)> action) { m_zoomAction = std::move(action); }
    // Takes the tracks view as the scrolled view.
    void SetTracksView(TL_TracksView* view);
    TL_TracksView* TracksView() const;

    // The slider's steps: 0 continuous, else 2 to 5 tick marks that the
    // slider snaps to. Choosing applies the zoom again (the zoom action).
    void SetScaleSteps(int tickMarks);
    int ScaleSteps() const { return m_tickMarks; }
    // Whether the step command for `tickMarks` shows a check mark.
    bool IsScaleStepsChecked(int tickMarks) const { return m_tickMarks == tickMarks; }

    // Scrolls so that `rect` (tracks view coordinates) is visible, posting
    // one notification however many bars move.
    void ScrollRectToVisible(const QRect& rect);
    // Sets both offsets at once, posting one notification when they change.
    void ScrollToOffset(QPoint offset);
    QPoint Offset() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SliderMoved(int value);
    int SnappedValue(int value) const;
    void PostScrolled();

    QSlider* m_zoomSlider = nullptr;
    std::function<void(int)> m_zoomAction;
    int m_tickMarks = 0;
    int m_batch = 0;
    bool m_batchScrolled = false;
};
