#pragma once

// The drawing view's automatic light table: the neighbouring drawings shown faintly behind the current one.
// One per engine document, made with it; its commands come with the drawing
// view.
class CAutoLightTableControl {
public:
    CAutoLightTableControl() = default;
    virtual ~CAutoLightTableControl();
    CAutoLightTableControl(const CAutoLightTableControl&) = delete;
    CAutoLightTableControl& operator=(const CAutoLightTableControl&) = delete;

    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

private:
    bool m_on = false;
};
