#pragma once

#include <QSlider>

// The cell of the value slider: the object that announces the release of
// the mouse, so that a panel can take a whole drag of the slider as one edit.
class CUI_MaxSliderCell {
public:
    static const char* notificationName() { return "MouseUpSlider"; }
    // Posts the release with this cell as object.
    void mouseWentUp() const;
};

// A slider whose cell posts "MouseUpSlider" once per release of the mouse,
// after the slider has taken the release as a plain slider does; a click
// that ends with the mouse up counts as well.
class CUI_MaxSlider : public QSlider {
    Q_OBJECT
public:
    explicit CUI_MaxSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    const CUI_MaxSliderCell* cell() const { return &m_cell; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CUI_MaxSliderCell m_cell;
    bool m_tracking = false;
};
