#pragma once

// The drawing view's onion skin: earlier and later drawings of the level shown behind the current one.
// One per engine document, made with it; its commands come with the drawing
// view.
class COnionSkinControl {
public:
    COnionSkinControl() = default;
    virtual ~COnionSkinControl();
    COnionSkinControl(const COnionSkinControl&) = delete;
    COnionSkinControl& operator=(const COnionSkinControl&) = delete;

    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

private:
    bool m_on = false;
};
