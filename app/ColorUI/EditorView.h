#pragma once

#include "ColorUI/OnlyView.h"

#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QRectF>

class EditorViewController;
class QAbstractScrollArea;
class QButtonGroup;
class QSlider;

// The interactive curve of the curve editor dialogs: picks and drags keys
// and handles, adds and removes keys through its controller, zooms and
// scrolls inside the dialog's scroll area, and draws its axes into the
// scroll area's rulers instead of into itself. Geometry is in view points
// with y growing upwards, as in the plot view; window points are Qt's (y
// down from the window's top left).
class EditorView : public OnlyView {
    Q_OBJECT
public:
    enum Tool { EditTool = 0, ZoomTool = 1, GrabTool = 2 };
    enum PointType { NoPoint = 0, FramePoint = 1, HandlePoint = 2, KeyPoint = 3 };
    enum SelectionModifier { NoModifier = 0, AddModifier = 1, RemoveModifier = 2 };

    // The largest frame a zoom may make, in view points.
    static constexpr double kMaxFrameWidth = 40000;
    static constexpr double kMaxFrameHeight = 30000;
    // Cursor ids in the bundle's cursor list.
    enum CursorId { kAddPointCursor = 5027, kRemovePointCursor = 5028, kGrabbingCursor = 5029,
                    kGrabCursor = 5030, kZoomInCursor = 5031, kZoomOutCursor = 5160 };

    explicit EditorView(QWidget* parent = nullptr);
    ~EditorView() override;

    void setController(EditorViewController* controller);
    // The tool buttons: ids 0 edit, 1 zoom, 2 grab.
    void setTools(QButtonGroup* tools);
    // Sliders from 0 (the whole frame visible) to 100.
    void setZoomers(QSlider* horizontal, QSlider* vertical);
    // The rulers' fade widths: the vertical ruler's thickness on the left,
    // the scroller's width on the right and below.
    void setRulerFades(double verticalRulerThickness, double scrollerWidth);

    int tag() const { return -1; }
    QSizeF pointSize() const override { return {4, 4}; }
    QSizeF controlPointSize() const override { return {3.5, 3.5}; }
    double axisTickSize() const override { return 8; }

    static double mapScale(double scale) { return (1 - scale) * 100; }
    static double unmapScale(int sliderValue) { return 1 - sliderValue * 0.01; }

    Tool tool() const { return m_tool; }
    PointType pointType() const { return m_pointType; }
    int controlPointNumber() const { return m_controlPointNumber; }
    SelectionModifier selectionModifier() const { return m_selectionModifier; }
    QRectF controlRect() const { return m_controlRect; }
    bool gridShown() const { return m_grid; }
    // The cursor id the view shows now, 0 for the arrow.
    int cursorId() const;

    // Resizes the frame, then shows the new scales on the sliders; grab is
    // left for edit once everything is visible.
    void setFrameSize(QSize size);
    // Scrolls so that the visible area's bottom-left corner is at `origin`.
    void scrollPoint(QPointF origin);
    QRectF visibleViewRect() const override;
    void updateDeviceBox() override;
    void updateFunction(QRectF worldBox);
    void updateControlRect();
    void updateSelectionModifier(Qt::KeyboardModifiers modifiers);

    void pickFunction(QPointF p);
    void pickFunctionWithRect(QRectF r);
    void checkSelection(QPointF p);
    // Selects an absolute 0-based frame (a key when one is as near) and
    // scrolls it into view; the factor is kept for callers and ignored.
    using OnlyView::setSelection;
    void setSelection(float frame) { setSelectionAnimated(frame, 1.0f); }
    void setSelectionAnimated(float frame, float animateFactor);

    // One drag step of the picked key or handle to `q` (view points).
    void handleArrowDrag(QPointF q, Qt::KeyboardModifiers modifiers);
    // One grab step with the mouse at `p` (window points).
    void handleGrabDrag(QPoint p);
    // The drag left the visible area: scroll on periodic events until the
    // mouse comes back or is released.
    void trackExpandFunction();
    void zoomToRect(QRectF r);

    void drawRect(cairo_t* cr, QRectF dirty) override;
    void drawGrid(cairo_t* cr, QRectF r) override;
    // Draws into a ruler, whose context is y-down as the ruler widget's:
    // `r` is the visible rectangle (view points) moved onto the ruler's edge
    // line (y of the horizontal ruler, x of the vertical one). Along the
    // horizontal ruler x is the view's x minus `offset`; along the vertical
    // one y is `offset` minus the view's y.
    void drawXAxis(cairo_t* cr, QRectF r, bool halfTick, double offset);
    void drawYAxis(cairo_t* cr, QRectF r, bool halfTick, double offset);
    // How strongly a tick at `position` shows: 1 inside [low, high], fading
    // to 0 over the fade widths outside.
    static double tickAlpha(double position, double low, double high, double lowFade, double highFade);

    void chooseTool(int tool);
    void switchGrid();
    void centerFunction();
    void onSliderZoom(QSlider* sender);
    void resetCursorRects();

signals:
    // A ruler must be redrawn (the scroll origin or the scale changed).
    void rulersNeedDisplay(bool horizontal, bool vertical);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QAbstractScrollArea* scrollArea() const;
    void followScrollBars();
    QWidget* cursorTarget();
    QPointF viewPointFromWindow(QPoint windowPoint) const;
    QPoint windowPointOf(QPointF widgetPoint) const;
    void syncSliders();
    double clampToWorldX(double x) const;
    void mouseUpAt(QPoint windowPoint, Qt::KeyboardModifiers modifiers);
    void autoscroll(QPointF q);
    void drawBand(QPoint windowPoint);
    bool canRemoveSelectedKey() const;
    void removeSelectedKey();
    double sliderZoomExtent(double visible, QSlider* slider, double limit) const;

    QPointer<QButtonGroup> m_tools;
    QPointer<QSlider> m_hZoomer;
    QPointer<QSlider> m_vZoomer;
    EditorViewController* m_editor = nullptr;
    QRectF m_controlRect;
    QPoint m_lastDragged;
    int m_controlPointNumber = -1;
    PointType m_pointType = NoPoint;
    SelectionModifier m_selectionModifier = NoModifier;
    Tool m_tool = EditTool;
    Qt::KeyboardModifiers m_modifiers;
    // The mouse as the window last reported it, in window points.
    QPoint m_mouse;
    bool m_grabbing = false;
    bool m_tracking = false;
    // The rubber band: the visible area as it was at mouse-down, and the
    // band's rectangle in widget points while one is shown.
    QImage m_bandImage;
    QRect m_bandImageRect;
    QRect m_band;
    QMetaObject::Connection m_hScroll;
    QMetaObject::Connection m_vScroll;
    double m_leftFade = 73;
    double m_scrollerWidth = 15;
};
