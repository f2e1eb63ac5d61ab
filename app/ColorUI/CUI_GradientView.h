#pragma once

#include "Color/CM_RGBA.h"
#include "Gradient/CUI_GradientViewBridge.h"

#include <QPointer>
#include <QWidget>

class CM_BaseColorObj;
class CM_Color;
class CUI_ColorPanelControllerAPI;
class CUI_ColorRectView;
class CUI_GradientViewImp;
class QPainter;

// The gradient strip of the colour panel with its markers below it: a
// click in the band adds a marker (up to 8), a click on a marker selects
// it, a drag moves it, and dragging it below the view takes it out (down to
// 2) until it comes back or the mouse goes up. Its engine object is the
// gradient being edited.
class CUI_GradientView : public QWidget, public CUI_GradientViewBridge {
    Q_OBJECT
public:
    explicit CUI_GradientView(QWidget* parent = nullptr);
    ~CUI_GradientView() override;

    void attachInterface(CUI_ColorPanelControllerAPI* client) { m_parentInterface = client; }
    // Shows the edited gradient in the preview, which never owns it.
    void attachPreview(CUI_ColorRectView* preview);
    CUI_ColorRectView* getPreview() const { return m_gradPreview; }
    // Answers the type edited: a solid colour is edited as linear.
    int setGradient(const CM_BaseColorObj* color);
    CM_Color* get() const;
    void setMarkerColor(CM_RGBA color);
    CM_RGBA getMarkerColor() const;
    void changeColorType(int type);
    void changeSelection();
    void notifyGradChange();
    void changeState(bool enabled);
    bool isEditingEnabled() const { return m_bEnable; }
    CUI_GradientViewImp* imp() const { return m_gradientImp; }
    int tag() const { return -1; }
    void recalcRects();

    // CUI_GradientViewBridge
    void DrawOneMarker(int x, uint32_t packedColor, bool selected) override;
    void ChangeSelection() override { changeSelection(); }
    void Redisplay() override;
    void NotifyGradChange() override { notifyGradChange(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The event's place with y growing upwards from the bottom edge.
    QPoint engineLocation(const QMouseEvent* event) const;

    QPointer<CUI_ColorRectView> m_gradPreview;
    CUI_GradientViewImp* m_gradientImp;
    QRectF m_gradRectEditor;
    QRectF m_gradRectMarker;
    int m_nOffset = 0;
    int m_nEditorWidth = 0;
    CUI_ColorPanelControllerAPI* m_parentInterface = nullptr;
    bool m_bEnable = false;
    QPainter* m_painter = nullptr;
};
