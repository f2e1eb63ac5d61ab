#pragma once

#include <QObject>

#include <deque>

class NSEvent;
class QEventLoop;
class QWidget;

// The events of one window for the length of a press in a canvas view:
// from construction on, every mouse and key event of the window is taken
// from normal delivery and queued as the engine's snapshot, also when the
// window system hands over several in one batch; Next waits for the next
// one. What is still queued when the press ends is dropped with the queue.
class CanvasTrackingQueue final : public QObject {
public:
    explicit CanvasTrackingQueue(QWidget* window);
    ~CanvasTrackingQueue() override;

    // The next event (one reference, the caller's), waiting as long as it
    // takes.
    NSEvent* Next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::deque<NSEvent*> m_events;
    QEventLoop* m_loop = nullptr;
};
