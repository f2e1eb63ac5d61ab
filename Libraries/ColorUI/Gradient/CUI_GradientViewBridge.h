#pragma once

#include <cstdint>

// What the gradient editor's engine object asks of its view.
class CUI_GradientViewBridge {
public:
    // One marker at x pixels from the band's left edge; the colour packed
    // as red + green << 8 + blue << 16 + alpha << 24.
    virtual void DrawOneMarker(int x, uint32_t packedColor, bool selected) = 0;
    // A marker became selected: the view reports its colour to the client.
    virtual void ChangeSelection() = 0;
    // The view and its preview draw again.
    virtual void Redisplay() = 0;
    // The gradient changed: the view tells its client.
    virtual void NotifyGradChange() = 0;

protected:
    ~CUI_GradientViewBridge() = default;
};
