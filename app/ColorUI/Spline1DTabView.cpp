/*
 * Plots one value curve of the selected peg or camera, read-only, in a fixed 300 by 170 view, and
 * opens the value curve editor on it. refresh has the spline bridge draw the curve into the view's
 * world path. It widens the world rectangle to at least the type's least range, sets the angle
 * units for rotation and field of view, and marks the start and current frames.
 * refreshCurrentFrame moves only the frame marker. The Edit button is enabled only when the bridge
 * reports the curve editable.
 */
#include "ColorUI/Spline1DTabView.h"

#include "ColorUI/CurveEditorLaunch.h"
#include "ColorUI/OnlyView.h"
#include "ColorUI/PropertyBarText.h"
#include "ColorUI/VerticalCaption.h"
#include "CurveEditing/SplineEditorBridge.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabUnits.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Shell/UT_ShellHooks.h"

#include <QGridLayout>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int32_t kRotationCurve = 3;
constexpr int32_t kFieldOfViewCurve = 4;

// Field of view reads the selected camera; every other type reads the selected peg. Either may be
// null when nothing fitting is selected, and prepareFunction then skips the bridge.
AS_DopeSheetLevelObj* SelectedLevelFor(int32_t type)
{
    if (type == kFieldOfViewCurve)
        return PropertyBar_selectedCamera();
    return PropertyBar_selectedPeg();
}

} // namespace

Spline1DTabView::Spline1DTabView(int32_t functionType, QWidget* parent)
    : QWidget(parent), m_view(new OnlyView(this)), m_title(new VerticalCaption(this)),
      m_edit(new QPushButton(tr("Edit..."), this)), m_functionType(functionType)
{
    setObjectName("Spline1DTabView");
    m_view->setFrameSize(QSize(300, 170));
    m_view->setFixedSize(300, 170);
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_view, 0, 1);
    grid->addWidget(m_edit, 1, 1, Qt::AlignRight);
    adjustSize();
    // The size reached by adjustSize around the fixed-size plot is what minimalSize reports.
    m_minimalSize = size();
}

// Only the vertical span is forced; x and width stay the curve's own. For the default (scale)
// case, a flat curve at y 100 with height 0 gives y 98 and height 4, so it shows 98 to 102. Field
// of view always shows 0 to 150, velocity 0 to 100, and rotation 360 upward from the curve's
// lowest point.
QRectF Spline1DTabView::leastRange(int32_t type, QRectF b)
{
    switch (type) {
    case kFieldOfViewCurve: return {b.x(), 0, b.width(), 150};
    case kRotationCurve: return {b.x(), b.y(), b.width(), 360};
    case 2: return {b.x(), 0, b.width(), 100};
    default: return {b.x(), b.y() + b.height() / 2 - 2, b.width(), 4};
    }
}

bool Spline1DTabView::prepareFunction(int32_t* start, int32_t* current)
{
    AS_DopeSheetLevelObj* level = SelectedLevelFor(m_functionType);
    SPO_SettingsMgr* settings = UT_Shell_currentSettingsMgr();
    int32_t editable = 0;
    m_view->worldPath().build([&](cairo_t* cr) {
        if (level)
            editable = SplineEditor_getFunction(level, settings, m_functionType, cr, start, current, nullptr,
                                                nullptr, nullptr, nullptr);
    });
    // With no level the bridge is never called, so the current frame comes from the settings
    // instead and start stays 0.
    if (!level)
        *current = SplineEditor_currentFrame(settings);
    // A zero from the bridge, or no level at all, disables the Edit button in refresh.
    return editable != 0;
}

void Spline1DTabView::refresh()
{
    int32_t start = 0;
    int32_t current = 0;
    const bool editable = prepareFunction(&start, &current);
    QRectF bounds = m_view->worldPath().controlPointBounds();
    if (m_functionType == kRotationCurve || m_functionType == kFieldOfViewCurve) {
        // Scene flag 1 selects radians: the plot scales values by π/180 and drops angle notation;
        // otherwise it shows degrees.
        const bool radians = PR_Scene_GetFlag() == 1;
        m_view->setUseAngle(!radians);
        m_view->setUnitFactor(radians ? float(M_PI / 180) : 1.0f);
        m_title->setText(PropertyBar_text(radians ? "FE_Radians" : "FE_Degrees"));
    }
    // The least range is united with the curve's own extent in the curve's
    // units; the plot turns both into the shown unit.
    bounds = bounds.united(leastRange(m_functionType, bounds));
    // The tab shows no handles; it only plots.
    m_view->setUseControlPoints(false);
    m_view->updateFunction(bounds);
    m_view->setStartFrame(float(start));
    m_view->setSelection(float(current));
    m_edit->setEnabled(editable);
}

void Spline1DTabView::refreshCurrentFrame()
{
    m_view->setSelection(float(SplineEditor_currentFrame(UT_Shell_currentSettingsMgr())));
}

void Spline1DTabView::edit() { CurveEditor_runValueEditor(m_functionType); }
