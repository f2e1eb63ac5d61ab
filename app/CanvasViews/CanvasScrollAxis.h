#pragma once

// One axis of a canvas view's scroll model, as the window side mirrors it
// from the engine view: the world range (minimum and size), the scroll
// position (the engine's canvas centre on the axis) and the page (the
// visible extent). The scroller shows the position as a value from 0 (at
// the minimum) to 1 (at minimum + size - page) and the page as the knob's
// share of the range.
class CanvasScrollAxis {
public:
    // The values a scroller is given. A page that fills the range leaves no
    // room to scroll: value 0 and a disabled scroller; a range of no size
    // shows a full knob.
    struct ScrollerSettings {
        float value = 0.0f;
        float knobProportion = 1.0f;
        bool enabled = false;
    };

    // The parts of a scroller a click can hit.
    enum Part : int {
        kNoPart = 0,
        kDecrementPage = 1,
        kKnob = 2,
        kIncrementPage = 3,
        kDecrementLine = 4,
        kIncrementLine = 5,
        kKnobSlot = 6,
    };

    // Stores the range and marks the axis changed.
    void SetRange(float min, float max);
    // Stores each value that moved by more than 0.1, marking the axis
    // changed; smaller moves are noise of the engine's integer geometry.
    void SetPosition(float position, float page);

    float Min() const { return m_min; }
    float Size() const { return m_size; }
    float Position() const { return m_position; }
    float Page() const { return m_page; }
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }

    ScrollerSettings Settings() const { return SettingsFor(m_page, m_min, m_size, m_position); }
    static ScrollerSettings SettingsFor(float page, float min, float size, float position);

    // The world position for a scroller at `value`: `steps` line steps of
    // a wheel event when not 0, else a click on `part`; clamped to the
    // range's ends.
    float NewPosition(float value, Part part, int steps, float lineAmount, float pageAmount) const;

private:
    float m_min = 0.0f;
    float m_size = 0.0f;
    float m_position = 0.0f;
    float m_page = 0.0f;
    bool m_changed = false;
};
