#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// A tall credits picture rising through the view without end: it starts
// just below the bottom edge, moves up one step per tick until its bottom
// edge meets the view's, and starts again from below on the next tick.
class CreditsView : public QWidget {
    Q_OBJECT
public:
    explicit CreditsView(QWidget* parent = nullptr);
    ~CreditsView() override;

    void setDelay(double seconds) { m_delay = seconds; }
    double delay() const { return m_delay; }
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setScrollAmount(float amount) { m_scrollAmount = amount; }
    float scrollAmount() const { return m_scrollAmount; }
    // How far the picture still is from its final place, in points.
    float position() const { return m_position; }

    void resetPosition();
    void scrollVerticallyBy(float amount);
    void onTimer();
    // Restarts from below with a repeating timer of `delay` seconds.
    void startTimer();
    void stopTimer();
    bool timerRuns() const { return m_timer != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_delay = 0.02;
    QImage m_image;
    float m_position = 0.0f;
    float m_scrollAmount = 1.0f;
    QTimer* m_timer = nullptr;
};
