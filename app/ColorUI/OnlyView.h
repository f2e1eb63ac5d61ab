#pragma once

#include "ColorUI/OnlyViewPath.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QWidget>

typedef struct _cairo cairo_t;

// Asked while key points are drawn: true draws that key in the handle colour.
class QPainter;

class OnlyViewDelegate {
public:
    virtual ~OnlyViewDelegate() = default;
    virtual bool shouldEnforceControlPointColorForPoint(int keyPoint) = 0;
};

// Plots one function curve against frames: frame numbers below, values on
// the left, the curve, its key points and the current frame. Geometry is in
// view points with y growing upwards from the bottom edge, as the curve
// editors reason about it; only painting turns it over.
class OnlyView : public QWidget {
    Q_OBJECT
public:
    explicit OnlyView(QWidget* parent = nullptr);
    ~OnlyView() override;

    static QColor colorWithCOLORREF(quint32 value);
    static QColor colorWithCOLORREF(quint32 value, float alpha);
    // The colour list "SP_ViewColors", by key.
    static QColor viewColor(const char* key);

    OnlyViewPath& worldPath() { return m_worldPath; }
    const OnlyViewPath& devicePath() const { return m_devicePath; }
    void updateFunction(QRectF worldBox);
    QRectF worldBBox() const { return m_worldBBox; }
    void setStartFrame(float frame) { m_startFrame = frame; }
    void setUnitFactor(float factor) { m_unitFactor = factor; }
    float unitFactor() const { return m_unitFactor; }
    void setPegOffset(float offset) { m_pegOffset = offset; }
    float pegOffset() const { return m_pegOffset; }
    void setUseAngle(bool flag) { m_useAngle = flag; }
    bool useAngle() const { return m_useAngle; }
    void setUseControlPoints(bool flag);
    bool useControlPoints() const { return m_useControlPoints; }
    void setPositiveLabel(const QString& positive, const QString& negative);
    void setSelection(float frame);
    void setSelection(float x, float y) { m_selection = QPointF(x, y); }
    QPointF selection() const { return m_selection; }
    int pointNumber() const { return m_pointNumber; }
    void setPointNumber(int number) { m_pointNumber = number; }
    void setNeedsUpdate(bool flag);
    // Resizes now, hidden or not (a hidden widget hears of a resize only
    // when shown), with the plot area to match.
    void setFrameSize(QSize size);
    bool needsUpdate() const { return m_needsUpdate; }
    void setDelegate(OnlyViewDelegate* delegate) { m_controller = delegate; }
    int tag() const { return -1054; }

    QPointF step() const { return m_step; }
    QRectF deviceBBox() const { return m_deviceBBox; }
    const QTransform& worldToDevice() const { return m_WtoD; }
    const QTransform& deviceToWorld() const { return m_DtoW; }

    void update();
    virtual void updateDeviceBox();
    void computeTransforms(QRectF world);
    void updateDevicePath();
    void findBestXStep(QRectF deviceRect);
    void findBestYStep(QRectF deviceRect);
    void findNearestKeyOrFramePoint(float x);
    // The text of value v on the value axis.
    QString valueLabel(double v) const;
    // The part of the view on screen, in view points; empty while hidden.
    virtual QRectF visibleViewRect() const;

    virtual double axisFontSize() const;
    virtual double axisTextWidth(const QString& text) const;
    virtual double axisTickSize() const { return 4; }
    virtual QSizeF pointSize() const { return {3, 3}; }
    virtual QSizeF controlPointSize() const { return {2.5, 2.5}; }

    // Draws the view in view points on a context whose y already grows upwards.
    virtual void drawRect(cairo_t* cr, QRectF dirty);
    void drawBackground(cairo_t* cr, QRectF r);
    virtual void drawGrid(cairo_t* cr, QRectF r);
    void drawXGrid(cairo_t* cr, QRectF r);
    void drawYGrid(cairo_t* cr, QRectF r);
    void drawXAxis(cairo_t* cr, QRectF r, bool halfTick);
    void drawYAxis(cairo_t* cr, QRectF r, bool halfTick);
    void drawCurve(cairo_t* cr);
    void drawPointsWithDelegate(cairo_t* cr, OnlyViewDelegate* delegate);
    void drawSelection(cairo_t* cr, QRectF r, bool levelIndicator);
    void drawControlPoint(cairo_t* cr, QPointF control, QPointF key);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the part `rect` of the view through drawRect.
    void paintExposed(QPainter& painter, const QRect& rect);
    void resizeEvent(QResizeEvent* event) override;

    OnlyViewDelegate* m_controller = nullptr;
    QRectF m_worldBBox{0, -2, 4, 4};
    OnlyViewPath m_worldPath;
    QRectF m_deviceBBox;
    OnlyViewPath m_devicePath;
    QTransform m_WtoD;
    QTransform m_DtoW;
    QString m_posLabel;
    QString m_negLabel;
    QPointF m_step{0, 0};
    QPointF m_selection{0, 0};
    int m_pointNumber = 0;
    bool m_useAngle = false;
    bool m_needsUpdate = false;
    bool m_useControlPoints = false;
    bool m_grid = false;
    float m_unitFactor = 1;
    float m_startFrame = 0;
    float m_pegOffset = 0;

    // The text in the axis font with its baseline's descent at `bottom`.
    void drawText(cairo_t* cr, const QString& text, double left, double bottom);
    void fillRect(cairo_t* cr, QRectF r);

private:
    void fillCircle(cairo_t* cr, QPointF centre, double radius);
    QPointF deviceSelection() const;
};
