/*
 * Read-only plot of one axis of the selected peg's motion or pivot path, with buttons that choose
 * the axis and a button that opens the path editor. refresh fetches the axis through
 * SplineEditor_get3DFunction without a copy or an adapter. It then sets the axis labels, unit
 * factor and caption, makes the world rectangle at least 4 shown units high, and marks the start
 * and current frames. edit listens for the editor's projection notification only while the editor
 * runs, so the buttons and plot follow the axis chosen there. As the view's delegate, the tab
 * decides which motion-path keys take the handle colour, from the bounds stored by refresh.
 */
#include "ColorUI/Spline3DTabView.h"

#include "ColorUI/CurveEditorLaunch.h"
#include "ColorUI/PathAxisUnits.h"
#include "ColorUI/PropertyBarText.h"
#include "ColorUI/VerticalCaption.h"
#include "CurveEditing/SplineEditorBridge.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabUnits.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Shell/UT_ShellHooks.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int32_t kMotionPath = 5;

} // namespace

Spline3DTabView::Spline3DTabView(int32_t functionType, QWidget* parent)
    : QWidget(parent), m_view(new OnlyView(this)), m_title(new VerticalCaption(this)),
      m_edit(new QPushButton(tr("Edit..."), this)), m_dirButtons(new QButtonGroup(this)),
      m_functionType(functionType)
{
    setObjectName("Spline3DTabView");
    m_view->setFrameSize(QSize(300, 170));
    m_view->setFixedSize(300, 170);
    m_view->setDelegate(this);
    auto* axes = new QHBoxLayout;
    const QString names[3] = {tr("N/S"), tr("E/W"), tr("F/B")};
    for (int column = 0; column < 3; ++column) {
        auto* button = new QPushButton(names[column], this);
        button->setCheckable(true);
        m_dirButtons->addButton(button, column);
        axes->addWidget(button);
    }
    m_dirButtons->setExclusive(true);
    // N/S is checked at first to match the initial axis 1.
    m_dirButtons->button(kNorthSouthColumn)->setChecked(true);
    connect(m_dirButtons, &QButtonGroup::idClicked, this, [this] { dirChanged(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    auto* grid = new QGridLayout(this);
    grid->addLayout(axes, 0, 1, Qt::AlignLeft);
    grid->addWidget(m_title, 1, 0);
    grid->addWidget(m_view, 1, 1);
    grid->addWidget(m_edit, 2, 1, Qt::AlignRight);
    adjustSize();
    m_minimalSize = size();
}

// Drops any observation still registered for this tab.
Spline3DTabView::~Spline3DTabView() { NSNotificationCenterRef::defaultCenter().removeObserver(this); }

void Spline3DTabView::refresh()
{
    const int32_t mode = PR_Scene_GetMode();
    AS_PegLevelObj* peg = PropertyBar_selectedPeg();
    SPO_SettingsMgr* settings = UT_Shell_currentSettingsMgr();
    int32_t start = 0;
    // Preset from the settings so a frame is marked even with no peg; the bridge may replace it
    // when a peg is selected.
    int32_t current = SplineEditor_currentFrame(settings);
    float offset = 0;
    m_view->worldPath().build([&](cairo_t* cr) {
        if (peg)
            SplineEditor_get3DFunction(peg, settings, m_functionType, m_curAxis, cr, &start, &current, nullptr,
                                       nullptr, nullptr, &offset);
    });
    m_view->setPositiveLabel(QString::fromLatin1(PathAxis_positiveSuffix(m_curAxis)),
                             QString::fromLatin1(PathAxis_negativeSuffix(m_curAxis)));
    const double f = PathAxis_displayFactor(mode, m_curAxis);
    m_view->setUnitFactor(float(f));
    m_title->setText(PropertyBar_text(PathAxis_unitCaptionKey(mode)));
    m_view->setPegOffset(float(offset * f));
    // At least 4 shown units around the middle.
    m_pathBounds = m_view->worldPath().controlPointBounds();
    const QRectF& b = m_pathBounds;
    // Example: factor 2 and a flat path at y 10 add y 9 to 11, 4 shown units.
    m_view->updateFunction(b.united(QRectF(b.x(), b.y() + b.height() / 2 - 2 / f, b.width(), 4 / f)));
    m_view->setStartFrame(float(start));
    m_view->setSelection(float(current));
}

void Spline3DTabView::refreshCurrentFrame()
{
    m_view->setSelection(float(SplineEditor_currentFrame(UT_Shell_currentSettingsMgr())));
}

void Spline3DTabView::edit()
{
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // The observer is added just for the editor's run and removed by its id once
    // CurveEditor_runPathEditor returns.
    const NSNotificationCenterRef::ObserverId observer = center.addObserver(
        this, [this](const NSNotification& n) { onChangeProjection(n); }, kCurveEditorProjectionChanged);
    CurveEditor_runPathEditor(m_functionType, m_curAxis);
    center.removeObserver(observer);
}

void Spline3DTabView::dirChanged()
{
    switch (m_dirButtons->checkedId()) {
    // Same column-to-axis mapping as the editor: N/S is axis 1 and E/W is axis 0.
    case kNorthSouthColumn: m_curAxis = 1; break;
    case kEastWestColumn: m_curAxis = 0; break;
    case kFrontBackColumn: m_curAxis = 2; break;
    // With no button checked, the axis stays as it was.
    default: break;
    }
    refresh();
}

void Spline3DTabView::onChangeProjection(const NSNotification& notification)
{
    const auto found = notification.userInfo.find(kCurveEditorProjectionColumnKey);
    if (found == notification.userInfo.end())
        return;
    const std::int64_t* column = found->second.AsInteger();
    // Only integer columns 0 to 2 are accepted; anything else is ignored.
    QAbstractButton* button = column && *column >= 0 && *column < 3 ? m_dirButtons->button(int(*column)) : nullptr;
    if (!button)
        return;
    button->setChecked(true);
    // setChecked emits no idClicked, so the replot is called here.
    dirChanged();
}

bool Spline3DTabView::shouldEnforceControlPointColorForPoint(int keyPoint)
{
    const OnlyViewPath& path = m_view->worldPath();
    if (m_functionType != kMotionPath || keyPoint <= 0 || 2 * keyPoint >= path.count())
        return false;
    const double x = path.at(2 * keyPoint).endPoint().x();
    // A key at a fractional frame, such as 12.5, takes the handle colour and one at 12 does not.
    // Key 0 and a key at the right edge of the bounds are excluded.
    return x != std::floor(x) && x < m_pathBounds.x() + m_pathBounds.width();
}
