#pragma once

#include "Types/WinRect.h"

#include <cstdint>
#include <functional>

class NSEvent;

// What a press in a canvas view sends to its engine view, from the
// button-down event to the release: the engine calls, and the view's own
// key handlers for the events a drag lets through.
struct CanvasTrackingCalls {
    std::function<void(std::uint32_t flags, POINT point, float pressure)> mouseDown;
    std::function<void(std::uint32_t flags, POINT point)> mouseDoubleClick;
    std::function<void(std::uint32_t flags, POINT point, float pressure)> mouseDragged;
    std::function<void(std::uint32_t flags, POINT point)> mouseUp;
    // The space bar released during the press.
    std::function<void(NSEvent* event)> keyUp;
    std::function<void(NSEvent* event)> flagsChanged;
    // The event's location as an integer view point (origin top left).
    std::function<POINT(NSEvent* event)> viewPoint;
};

// The decisions of one press, event by event. A Control-click without
// Option or Command is a secondary click: nothing of it reaches the engine,
// yet it is followed to its release. A click count above 1 starts as a
// double click. Drags and releases count only for an armed button; the
// space bar's release and modifier changes go to the key handlers; every
// other event of the press is dropped.
class CanvasMouseTracking {
public:
    explicit CanvasMouseTracking(CanvasTrackingCalls calls);

    // Sends the start of the press and handles the button-down event.
    void Start(NSEvent* down);
    // Handles the next event of the press; true when it ended the press.
    bool Handle(NSEvent* event);

    bool IsSecondaryClick() const { return m_secondary; }

private:
    CanvasTrackingCalls m_calls;
    bool m_secondary = false;
    bool m_leftArmed = false;
    bool m_rightArmed = false;
    float m_pressure = 0.0f;
};
