#pragma once

// The drawing view's grid.
// One per engine document, made with it; its commands come with the drawing
// view.
class CGridControl {
public:
    CGridControl() = default;
    virtual ~CGridControl();
    CGridControl(const CGridControl&) = delete;
    CGridControl& operator=(const CGridControl&) = delete;

    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

private:
    bool m_on = false;
};
