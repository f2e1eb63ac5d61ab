#pragma once

#include "DragMatrix.h"

#include <QWidget>

class CStaticLightMatrix;
class QCheckBox;
class QToolButton;

// One cell of the static light table panel: along its top a switch that
// shows or hides the pinned drawing and a toggle that puts it under or over
// the edited drawing; below them the thumbnail and the drawing's name, the
// part from which the cell is dragged to another place. A cell past the
// last entry is empty and draws nothing.
class StaticLightCell : public QWidget, public DragMatrixCell {
public:
    static constexpr int kStripHeight = 20;
    static constexpr int kSwitchWidth = 35;

    explicit StaticLightCell(CStaticLightMatrix* matrix);

    void setOnOff(bool on);
    void setOverlay(bool overlay);
    void setHasElement(bool flag);
    bool hasElement() const { return m_hasElement; }
    QCheckBox* onOffButton() const { return m_onOff; }
    QToolButton* overlayButton() const { return m_overlay; }

    QRect titleRectForBounds(const QRect& bounds) const override;

    // The toggles' actions: the cell becomes the matrix selection, then the
    // matrix runs the command on it.
    void checkOnOff();
    void checkOverlay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selectSelf();

    CStaticLightMatrix* m_matrix;
    QCheckBox* m_onOff;
    QToolButton* m_overlay;
    bool m_hasElement = false;
};
