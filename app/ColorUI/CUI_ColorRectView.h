#pragma once

#include "Color/CM_RGBA.h"

#include <QWidget>

class CM_BaseColorObj;

// A colour (solid or gradient) over the checkerboard, inside a black frame
// and a dark-grey one; disabled, a translucent grey box in a light-grey
// frame. It draws nothing until it is made visible and given a colour.
// While it owns its colour it deletes it when the colour is replaced and
// when it goes away. Neither setter redraws.
class CUI_ColorRectView : public QWidget {
    Q_OBJECT
public:
    explicit CUI_ColorRectView(QWidget* parent = nullptr);
    ~CUI_ColorRectView() override;

    // A new solid colour of the RGBA.
    void setColor(CM_RGBA rgba);
    // The colour itself, not a copy.
    void setBaseColor(CM_BaseColorObj* color);
    CM_BaseColorObj* baseColor() const { return m_color; }
    // A new RGBA of the colour's first marker (the caller's), or null.
    CM_RGBA* getColor() const;
    // Shows or hides the colour (the widget stays).
    void setColorShown(bool flag) { m_visible = flag; }
    bool isColorShown() const { return m_visible; }
    void setOwner(bool flag) { m_owner = flag; }
    void changeState(bool enabled) { m_enable = enabled; }
    bool isEnabledLook() const { return m_enable; }
    int tag() const { return -1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dropColor();

    CM_BaseColorObj* m_color = nullptr;
    bool m_visible = false;
    bool m_owner = true;
    bool m_enable = true;
};
