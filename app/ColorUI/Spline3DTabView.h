#pragma once

#include "ColorUI/OnlyView.h"
#include "ColorUI/PropertyBarTabView.h"

#include <QWidget>

#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;
struct NSNotification;

// A read-only plot of one axis of the selected peg's motion path (type 5)
// or pivot path (type 6), the buttons that choose the axis, and the button
// that opens the path curve editor. While the editor runs, the tab follows
// the axis chosen in it.
class Spline3DTabView : public QWidget, public PropertyBarTabView, public OnlyViewDelegate {
    Q_OBJECT
public:
    // Columns of the axis buttons.
    enum Column { kNorthSouthColumn = 0, kEastWestColumn = 1, kFrontBackColumn = 2 };

    explicit Spline3DTabView(int32_t functionType, QWidget* parent = nullptr);
    ~Spline3DTabView() override;

    QSize minimalSize() const override { return m_minimalSize; }
    void refresh() override;
    bool answersRefreshCurrentFrame() const override { return true; }
    void refreshCurrentFrame() override;
    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }

    int32_t functionType() const { return m_functionType; }
    void setFunctionType(int32_t type) { m_functionType = type; }
    // The axis shown: 0 east-west, 1 north-south, 2 front-back.
    int32_t currentAxis() const { return m_curAxis; }
    void edit();
    // Takes the axis of the selected column, then replots.
    void dirChanged();
    void onChangeProjection(const NSNotification& notification);

    // The motion path's key points that are not locked in time (their frame
    // is not whole) are drawn in the handle colour, never the first one.
    bool shouldEnforceControlPointColorForPoint(int keyPoint) override;

    OnlyView* plot() const { return m_view; }
    QLabel* title() const { return m_title; }
    QPushButton* editButton() const { return m_edit; }
    QButtonGroup* dirButtons() const { return m_dirButtons; }

private:
    OnlyView* m_view;
    QLabel* m_title;
    QPushButton* m_edit;
    QButtonGroup* m_dirButtons;
    CAnimationSetObj* m_animationSet = nullptr;
    int32_t m_functionType;
    QSize m_minimalSize;
    int32_t m_curAxis = 1;
    // The extent of the plotted path, points and handles, as last filled.
    QRectF m_pathBounds;
};
