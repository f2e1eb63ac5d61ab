#pragma once

#include "ColorUI/PropertyBarTabView.h"

#include <QRectF>
#include <QWidget>

#include <cstdint>

class OnlyView;
class QLabel;
class QPushButton;

// A read-only plot of one value curve of the selection (0 the peg's vertical
// scale, 1 horizontal scale, 2 velocity, 3 rotation, 4 the camera's field of
// view) over its frames, with the current frame marked, and the button that
// opens the value curve editor on it. The tab makes no edit of its own.
class Spline1DTabView : public QWidget, public PropertyBarTabView {
    Q_OBJECT
public:
    explicit Spline1DTabView(int32_t functionType, QWidget* parent = nullptr);

    QSize minimalSize() const override { return m_minimalSize; }
    void refresh() override;
    bool answersRefreshCurrentFrame() const override { return true; }
    void refreshCurrentFrame() override;
    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }

    int32_t functionType() const { return m_functionType; }
    void setFunctionType(int32_t type) { m_functionType = type; }
    void edit();

    OnlyView* plot() const { return m_view; }
    QLabel* title() const { return m_title; }
    QPushButton* editButton() const { return m_edit; }

private:
    // The least world rectangle shown for a curve of the type whose points
    // and handles span `bounds`, in the curve's stored units (degrees for
    // angles, whatever unit they are shown in).
    static QRectF leastRange(int32_t type, QRectF bounds);
    // Fills the plot's path with the selection's curve; false when the
    // curve is not animated on its own (the editor has nothing to edit).
    bool prepareFunction(int32_t* start, int32_t* current);

    OnlyView* m_view;
    QLabel* m_title;
    QPushButton* m_edit;
    CAnimationSetObj* m_animationSet = nullptr;
    int32_t m_functionType;
    QSize m_minimalSize;
};
