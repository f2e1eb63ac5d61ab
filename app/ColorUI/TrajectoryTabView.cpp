/*
 * The property-bar tab for the selected point on a peg's path: navigation buttons, frame, lock in
 * time, three offsets, rotation, pivot, two scales, and a field with a slider for each of tension,
 * continuity and bias. refresh reads the selected peg and point, fills every row through the set
 * helpers, which also record the m_old values, and calls update to enable rows from the point's
 * flags. Each edit handler checks what was typed against its old value and calls a
 * TrajectoryTabView_ function only when something changed. A slider drag is sent live through
 * trackSlider and committed once on release, starting from the value recorded when the
 * start-of-track notification arrived.
 */
#include "ColorUI/TrajectoryTabView.h"

#include "ColorUI/AddPointDialogController.h"
#include "ColorUI/PropertyBarText.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabUnits.h"
#include "PropertyEditing/TrajectoryTabView.h"
#include "Shell/Controls/SceneSlider.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Typed offsets and pivots are clamped to ±1,000,000 and scales to ±10,000.
constexpr double kTrajectoryPositionLimit = 1000000.0;
constexpr double kTrajectoryScaleLimit = 10000.0;
constexpr int32_t kTrajectoryWorldUnits = 2;
constexpr int32_t kTrajectoryDegrees = 0;

// The property numbers changeKey and scaleChanged pass to TrajectoryTabView_changeValue.
enum TrajectoryKey : int32_t { kKeyRotation = 0, kKeyPivot = 1, kKeyScaleNS = 2, kKeyScaleEW = 3 };

// 2 above the maximum, 0 below the minimum, else 1.
int TrajectoryInputValueCorrect(double value, double maximum, double minimum)
{
    // Both bounds are inclusive: with bounds of 1 and -1, an input of 1.0 gives 1 and 1.5 gives 2.
    return value > maximum ? 2 : value < minimum ? 0 : 1;
}

} // namespace

TrajectoryTabView::TrajectoryTabView(QWidget* parent) : PropertyTabForm(parent)
{
    setObjectName("TrajectoryTabView");
    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_prev = new QPushButton(QStringLiteral("<"), buttons);
    m_next = new QPushButton(QStringLiteral(">"), buttons);
    m_add = new QPushButton(tr("Add..."), buttons);
    m_delete = new QPushButton(tr("Delete"), buttons);
    for (QPushButton* b : {m_prev, m_next, m_add, m_delete})
        buttonRow->addWidget(b);
    connect(m_prev, &QPushButton::clicked, this, [this] { prevPoint(); });
    connect(m_next, &QPushButton::clicked, this, [this] { nextPoint(); });
    connect(m_add, &QPushButton::clicked, this, [this] { addPoint(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deletePoint(); });
    addWidgetRow(QString(), buttons);
    // The frame row has no stepper and no limit.
    m_frameNumber = addNumberRow(tr("Frame:"), nullptr, 0, 0, [this](QObject*) { frameChanged(); });
    m_lockInTime = new QCheckBox(tr("Lock in time"), this);
    connect(m_lockInTime, &QCheckBox::clicked, this, [this] { lockInTime(); });
    addWidgetRow(QString(), m_lockInTime);
    m_offsetEW = addCoordinateRow(tr("East-West:"), &m_offsetEWStepper, kTrajectoryPositionLimit, 1.0,
                                  [this](QObject* s) { offsetChanged(s, m_offsetEW, m_offsetEWStepper); });
    m_offsetNS = addCoordinateRow(tr("North-South:"), &m_offsetNSStepper, kTrajectoryPositionLimit, 1.0,
                                  [this](QObject* s) { offsetChanged(s, m_offsetNS, m_offsetNSStepper); });
    m_offsetFB = addCoordinateRow(tr("Front-Back:"), &m_offsetFBStepper, kTrajectoryPositionLimit, 1.0,
                                  [this](QObject* s) { offsetChanged(s, m_offsetFB, m_offsetFBStepper); });
    m_rotAngle = addAngleRow(tr("Rotation:"), [this](QObject*) { rotationAngleChanged(); });
    m_pivPointEW = addCoordinateRow(tr("Pivot E-W:"), &m_pivPointEWStepper, kTrajectoryPositionLimit, 1.0,
                                    [this](QObject* s) { pivotChanged(s, m_pivPointEW, m_pivPointEWStepper); });
    m_pivPointNS = addCoordinateRow(tr("Pivot N-S:"), &m_pivPointNSStepper, kTrajectoryPositionLimit, 1.0,
                                    [this](QObject* s) { pivotChanged(s, m_pivPointNS, m_pivPointNSStepper); });
    m_scaleEW = addNumberRow(tr("Horizontal scale:"), &m_scaleEWStepper, kTrajectoryScaleLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, false); });
    m_scaleNS = addNumberRow(tr("Vertical scale:"), &m_scaleNSStepper, kTrajectoryScaleLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, true); });
    const QString titles[] = {tr("Tension:"), tr("Continuity:"), tr("Bias:")};
    // titles and m_parameters are both indexed by kind - 1, so the three kinds must be consecutive
    // and start with Tension.
    for (int32_t kind = kTrajectoryTension; kind <= kTrajectoryBias; ++kind) {
        Parameter& p = parameter(kind);
        p.field = addNumberRow(titles[kind - 1], nullptr, 0, 0, [this, kind](QObject*) { parameterTyped(kind); });
        p.slider = new SceneSlider(this);
        addWidgetRow(QString(), p.slider);
        // Lets eventFilter see a slider's mouse release, which ends a drag.
        p.slider->installEventFilter(this);
        // While the slider tracks the mouse, each action is a live change; an action while it is
        // not tracking commits.
        connect(p.slider, &SceneSlider::actionSent, this,
                [this, kind] { parameterDragged(kind, !parameter(kind).slider->isTracking()); });
    }
    // Records where a drag starts. The destructor removes the observer.
    m_sliderObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification& n) { sliderStartTrack(static_cast<const QObject*>(n.sender)); },
        "SceneSliderStartTrackNotification");

    // Defaults shown before any point is read: no offset, scales of 1, tension 1, and continuity
    // and bias 0.
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    setFrameNum(0);
    setRotationAngle(0);
    setLockInTime(0);
    setOffsets(0, 0, 0);
    setPivot(0, 0);
    setScaleNS(1.0);
    setScaleEW(1.0);
    setParameter(kTrajectoryTension, 1.0);
    setParameter(kTrajectoryContinuity, 0.0);
    setParameter(kTrajectoryBias, 0.0);
    finishRows();
    update();
}

TrajectoryTabView::~TrajectoryTabView() { NSNotificationCenterRef::defaultCenter().removeObserver(m_sliderObserver); }

SceneSlider* TrajectoryTabView::slider(int32_t kind) const { return m_parameters[kind - 1].slider; }

QLineEdit* TrajectoryTabView::parameterField(int32_t kind) const { return m_parameters[kind - 1].field; }

void TrajectoryTabView::refresh()
{
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    // What was shown last may be gone (a deleted point, a closed project):
    // no edit may reach it.
    m_pegLevel = PropertyBar_selectedPeg();
    // Without a peg there is no point. Neither pointer keeps a value from an earlier refresh.
    m_functionPoint = m_pegLevel ? PropertyBar_selectedPathPoint() : nullptr;
    // On an early return the rows keep their last values and update is not called, so the enabled
    // states stay as they were.
    if (!m_pegLevel || !m_functionPoint)
        return;
    TrajectoryPointInfo info;
    if (!TrajectoryTabView_getPointInfo(m_pegLevel, m_functionPoint, &info))
        return;
    setFrameNum(info.frame);
    setRotationAngle(info.rotation);
    setLockInTime(info.lockInTime);
    setOffsets(info.positionNS, info.positionEW, info.positionFB);
    setPivot(info.pivotNS, info.pivotEW);
    setScaleNS(info.scaleNS);
    setScaleEW(info.scaleEW);
    setParameter(kTrajectoryBias, info.bias);
    setParameter(kTrajectoryContinuity, info.continuity);
    setParameter(kTrajectoryTension, info.tension);
    // The point's flags are stored after the rows are filled; update then applies them.
    m_isFirstFrame = info.first != 0;
    m_isLastFrame = info.last != 0;
    m_lockedInTime = info.lockInTimeAgain != 0;
    m_keepProportions = info.proportionalScaling != 0;
    update();
}

void TrajectoryTabView::onCloseTabView()
{
    // As the drawing and peg tabs do: what is typed but not yet confirmed is
    // applied before the bar leaves the tab.
    for (UT_UnitTextField* field : std::initializer_list<UT_UnitTextField*>{m_offsetNS, m_offsetEW, m_offsetFB})
        commitTyping(field);
    // Rotation and pivot are committed only when enabled, that is, when the point is locked in
    // time.
    for (UT_UnitTextField* field : std::initializer_list<UT_UnitTextField*>{m_rotAngle, m_pivPointNS, m_pivPointEW}) {
        if (field->isEnabled())
            commitTyping(field);
    }
    // The scale handler is called with the field itself as sender.
    if (m_scaleNS->isEnabled())
        scaleChanged(m_scaleNS, true);
    if (m_scaleEW->isEnabled())
        scaleChanged(m_scaleEW, false);
}

void TrajectoryTabView::setCoordinateUnit(int32_t unit, int32_t angleUnit)
{
    // The rows are grouped by axis: north-south, east-west, then front-back.
    PropertyTabForm::setCoordinateUnit(unit, {m_offsetNS, m_pivPointNS}, {m_offsetEW, m_pivPointEW}, {m_offsetFB});
    setAngleUnit(angleUnit, m_rotAngle);
}

void TrajectoryTabView::update()
{
    // Rotation, pivot and vertical scale can be edited only on a point locked in time.
    const bool locked = m_lockedInTime;
    for (QWidget* w : std::initializer_list<QWidget*>{m_rotAngle, m_pivPointNS, m_pivPointNSStepper, m_pivPointEW,
                                                      m_pivPointEWStepper, m_scaleNS, m_scaleNSStepper})
        w->setEnabled(locked);
    // The horizontal scale also needs proportional scaling off.
    m_scaleEW->setEnabled(locked && !m_keepProportions);
    m_scaleEWStepper->setEnabled(locked && !m_keepProportions);
    // On the first point, Previous, Delete and Lock are disabled and Next is enabled. On a last
    // point that is not also first, Next is disabled too.
    const bool inner = !m_isFirstFrame && !m_isLastFrame;
    m_prev->setEnabled(!m_isFirstFrame);
    m_next->setEnabled(m_isFirstFrame || !m_isLastFrame);
    m_delete->setEnabled(inner);
    m_lockInTime->setEnabled(inner);
}

void TrajectoryTabView::prevPoint()
{
    // Each selection change is followed by refresh, which reads the newly selected point.
    TrajectoryTabView_selectPreviousPoint(m_pegLevel);
    refresh();
}

void TrajectoryTabView::nextPoint()
{
    TrajectoryTabView_selectNextPoint(m_pegLevel);
    refresh();
}

void TrajectoryTabView::addPoint()
{
    // Modal. The tab reads the point again only when the dialog ends with OK.
    AddPointDialogController dialog(TrajectoryTabView_defaultAddFrame(m_pegLevel), m_animationSet, window());
    if (dialog.runModal() == AddPointDialogController::kOK)
        refresh();
}

void TrajectoryTabView::deletePoint()
{
    if (TrajectoryTabView_deletePoint(m_pegLevel, m_animationSet, m_functionPoint))
        refresh();
}

void TrajectoryTabView::frameChanged()
{
    const double frame = number(m_frameNumber);
    // Text that is not a finite number puts the previous frame back.
    if (!std::isfinite(frame)) {
        setNumber(m_frameNumber, m_oldFrameNumber);
        return;
    }
    if (frame == m_oldFrameNumber)
        return;
    // Recorded even when no point is found near that frame.
    m_oldFrameNumber = frame;
    // The field is 1-based: typing 10 asks for the point nearest frame 9. The tab refreshes only
    // when a point was selected.
    if (TrajectoryTabView_selectPointNearFrame(m_pegLevel, frame - 1))
        refresh();
}

void TrajectoryTabView::lockInTime()
{
    const int32_t state = m_lockInTime->isChecked() ? 1 : 0;
    // The box's state matches what was last read or set, so nothing is sent.
    if (state == m_oldLockInTime)
        return;
    if (TrajectoryTabView_lockInTime(m_pegLevel, m_animationSet, m_functionPoint, state)) {
        m_oldLockInTime = state;
        refresh();
    } else {
        // Both neighbouring whole frames are taken: the point stays as it is,
        // and so does the box.
        m_lockInTime->setChecked(m_oldLockInTime != 0);
    }
}

void TrajectoryTabView::rotationAngleChanged()
{
    // Read in the degree code that setRotationAngle writes with, so the two values can be
    // compared.
    const double degrees = m_rotAngle->doubleValueWithUnit(kTrajectoryDegrees);
    if (degrees == m_oldRotation)
        return;
    m_oldRotation = degrees;
    changeKey(kKeyRotation, degrees);
}

void TrajectoryTabView::offsetChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper)
{
    // The shown number is clamped before it is copied: typing 2000000 shows and sends 1000000.
    setShownNumber(sender, std::clamp(shownNumber(sender), -kTrajectoryPositionLimit, kTrajectoryPositionLimit));
    setValueFromSender(sender, field, stepper);
    sendUpdateOffset();
}

void TrajectoryTabView::sendUpdateOffset()
{
    const double ns = m_offsetNS->doubleValueWithUnit(kTrajectoryWorldUnits);
    const double ew = m_offsetEW->doubleValueWithUnit(kTrajectoryWorldUnits);
    const double fb = m_offsetFB->doubleValueWithUnit(kTrajectoryWorldUnits);
    // All three offsets go out together as property 0, and only when one of them changed.
    if (ns == m_oldOffsetNS && ew == m_oldOffsetEW && fb == m_oldOffsetFB)
        return;
    m_oldOffsetNS = ns;
    m_oldOffsetEW = ew;
    m_oldOffsetFB = fb;
    TrajectoryValue value;
    value.value = ns;
    value.ew = ew;
    value.fb = fb;
    TrajectoryTabView_changePointProperty(m_pegLevel, m_animationSet, m_functionPoint, 0, &value);
}

void TrajectoryTabView::pivotChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper)
{
    setShownNumber(sender, std::clamp(shownNumber(sender), -kTrajectoryPositionLimit, kTrajectoryPositionLimit));
    setValueFromSender(sender, field, stepper);
    sendUpdatePivot();
}

void TrajectoryTabView::sendUpdatePivot()
{
    const double ns = m_pivPointNS->doubleValueWithUnit(kTrajectoryWorldUnits);
    const double ew = m_pivPointEW->doubleValueWithUnit(kTrajectoryWorldUnits);
    if (ns == m_oldPivotNS && ew == m_oldPivotEW)
        return;
    m_oldPivotNS = ns;
    m_oldPivotEW = ew;
    // NS goes as the value and EW as the east-west part.
    changeKey(kKeyPivot, ns, ew);
}

void TrajectoryTabView::scaleChanged(QObject* sender, bool northSouth)
{
    QLineEdit* field = northSouth ? m_scaleNS : m_scaleEW;
    ZVStepper* stepper = northSouth ? m_scaleNSStepper : m_scaleEWStepper;
    // A reference to this axis's old scale, so the writes below update the member.
    double& old = northSouth ? m_oldScaleNS : m_oldScaleEW;
    const double typed = shownNumber(sender);
    // A non-finite entry puts the old scale back in both the field and the stepper.
    if (!std::isfinite(typed)) {
        setNumber(field, old);
        stepper->setDoubleValue(old);
        return;
    }
    setShownNumber(sender, std::clamp(typed, -kTrajectoryScaleLimit, kTrajectoryScaleLimit));
    setValueFromSender(sender, field, stepper);
    const double scale = number(field);
    if (scale == old)
        return;
    const double previous = old;
    old = scale;
    TrajectoryValue v;
    // The point's frame, truncated to an integer.
    v.frame = static_cast<int32_t>(number(m_frameNumber));
    v.value = scale;
    if (!TrajectoryTabView_changeValue(m_pegLevel, m_animationSet, m_functionPoint,
                                       northSouth ? kKeyScaleNS : kKeyScaleEW, &v)) {
        // Refused (a base scale of 0): the field shows the scale again.
        old = previous;
        setNumber(field, previous);
        stepper->setDoubleValue(previous);
    }
}

void TrajectoryTabView::changeKey(int32_t which, double value, double eastWest)
{
    TrajectoryValue v;
    v.frame = static_cast<int32_t>(number(m_frameNumber));
    v.value = value;
    v.ew = eastWest;
    // The result is not checked here; rotation passes only a value.
    TrajectoryTabView_changeValue(m_pegLevel, m_animationSet, m_functionPoint, which, &v);
}

void TrajectoryTabView::parameterTyped(int32_t kind)
{
    Parameter& p = parameter(kind);
    const double typed = number(p.field);
    if (!std::isfinite(typed)) {
        // Unreadable text puts back the slider's value.
        setNumber(p.field, p.slider->doubleValue());
        return;
    }
    if (typed == p.old)
        return;
    // Tension, continuity and bias must lie between -1 and 1 inclusive.
    const int correct = TrajectoryInputValueCorrect(typed, 1.0, -1.0);
    if (correct == 1) {
        p.slider->setDoubleValue(typed);
        TrajectoryValue v;
        v.value = number(p.field);
        p.old = typed;
        // The kind itself serves as the property number sent.
        TrajectoryTabView_changePointProperty(m_pegLevel, m_animationSet, m_functionPoint, kind, &v);
        return;
    }
    // The bound is formatted with one decimal, so it shows as "1.0" or "-1.0". An entry of 1.2
    // gives the maximum message.
    const QString message = correct == 2 ? PropertyBar_text("SUI_MAX_VALUE_ERR").arg(1.0, 0, 'f', 1)
                                         : PropertyBar_text("SUI_MIN_VALUE_ERR").arg(-1.0, 0, 'f', 1);
    showAlert(message);
    setNumber(p.field, p.slider->doubleValue());
}

void TrajectoryTabView::parameterDragged(int32_t kind, bool released)
{
    Parameter& p = parameter(kind);
    // The field follows the slider on every step.
    setNumber(p.field, p.slider->doubleValue());
    TrajectorySliderState state;
    state.newValue = p.slider->doubleValue();
    // All three start values are the current slider values, and then the dragged one's is replaced
    // by where its drag began. A tension drag from 0.2 to 0.5, with the others at 0, sends a
    // tensionStart of 0.2, a newValue of 0.5 and the current continuity and bias.
    state.tensionStart = slider(kTrajectoryTension)->doubleValue();
    state.continuityStart = slider(kTrajectoryContinuity)->doubleValue();
    state.biasStart = slider(kTrajectoryBias)->doubleValue();
    (kind == kTrajectoryTension ? state.tensionStart
     : kind == kTrajectoryContinuity ? state.continuityStart
                                      : state.biasStart) = p.dragStart;
    state.allPoints = p.slider->isMutliPoint() ? 1 : 0;
    // The multi-point state carries over from call to call; trackSlider may set it, and a commit
    // clears it.
    state.tracking = m_multiPointIsActive ? 1 : 0;
    if (!released) {
        p.dragging = true;
        TrajectoryTabView_trackSlider(m_pegLevel, m_animationSet, m_functionPoint, kind, &state);
        m_multiPointIsActive = state.tracking != 0;
        return;
    }
    p.dragging = false;
    TrajectoryTabView_commitSlider(m_pegLevel, m_animationSet, m_functionPoint, kind, &state);
    m_multiPointIsActive = false;
    // The committed value becomes both the next drag's start and the value typed entries are
    // compared against.
    p.dragStart = p.slider->doubleValue();
    p.old = p.dragStart;
}

bool TrajectoryTabView::eventFilter(QObject* watched, QEvent* event)
{
    // The release ends a drag: the live changes become one undo step.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int32_t kind = kTrajectoryTension; kind <= kTrajectoryBias; ++kind) {
            Parameter& p = parameter(kind);
            if (p.slider == watched && p.dragging) {
                // The slider handles its release first, so its value is final before the commit.
                // Returning true then stops the event from being delivered a second time.
                p.slider->event(event);
                parameterDragged(kind, true);
                return true;
            }
        }
    }
    // Other events, and releases on sliders that are not dragging, go to the base.
    return PropertyTabForm::eventFilter(watched, event);
}

void TrajectoryTabView::sliderStartTrack(const QObject* sender)
{
    for (Parameter& p : m_parameters) {
        // Only the slider that sent the notification records a start.
        if (p.slider == sender)
            p.dragStart = p.slider->doubleValue();
    }
}

void TrajectoryTabView::showAlert(const QString& message)
{
    // Only one alert is shown at a time; a new one closes the one before.
    if (m_alert)
        m_alert->close();
    m_alert = new QMessageBox(QMessageBox::Critical, PropertyBar_text("SUI_Error"), message, QMessageBox::Ok,
                              window());
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window, and opened without blocking; it deletes itself when closed.
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->open();
}

void TrajectoryTabView::setFrameNum(double frame)
{
    setNumber(m_frameNumber, frame);
    // The old value is read back from the field, so later comparisons use what the field holds and
    // not the argument.
    m_oldFrameNumber = number(m_frameNumber);
}

void TrajectoryTabView::setRotationAngle(double degrees)
{
    m_rotAngle->setDoubleValueWithUnit(degrees, kTrajectoryDegrees);
    // Read back in degrees after the write, as rotationAngleChanged reads it.
    m_oldRotation = m_rotAngle->doubleValueWithUnit(kTrajectoryDegrees);
}

void TrajectoryTabView::setLockInTime(int32_t state)
{
    m_lockInTime->setChecked(state != 0);
    m_oldLockInTime = state != 0 ? 1 : 0;
}

void TrajectoryTabView::setOffsets(double ns, double ew, double fb)
{
    // old points at the member, so each write below reaches m_oldOffsetNS, m_oldOffsetEW or
    // m_oldOffsetFB.
    for (auto [field, stepper, value, old] : {std::tuple{m_offsetNS, m_offsetNSStepper, ns, &m_oldOffsetNS},
                                              std::tuple{m_offsetEW, m_offsetEWStepper, ew, &m_oldOffsetEW},
                                              std::tuple{m_offsetFB, m_offsetFBStepper, fb, &m_oldOffsetFB}}) {
        field->setDoubleValueWithUnit(value, kTrajectoryWorldUnits);
        // The stepper takes the number as the field shows it, in the current unit.
        stepper->setDoubleValue(shownNumber(field));
        *old = field->doubleValueWithUnit(kTrajectoryWorldUnits);
    }
}

void TrajectoryTabView::setPivot(double ns, double ew)
{
    for (auto [field, stepper, value, old] : {std::tuple{m_pivPointNS, m_pivPointNSStepper, ns, &m_oldPivotNS},
                                              std::tuple{m_pivPointEW, m_pivPointEWStepper, ew, &m_oldPivotEW}}) {
        field->setDoubleValueWithUnit(value, kTrajectoryWorldUnits);
        stepper->setDoubleValue(shownNumber(field));
        *old = field->doubleValueWithUnit(kTrajectoryWorldUnits);
    }
}

void TrajectoryTabView::setScaleNS(double scale)
{
    // The stepper gets the argument, while the old value is read back from the field.
    setNumber(m_scaleNS, scale);
    m_scaleNSStepper->setDoubleValue(scale);
    m_oldScaleNS = number(m_scaleNS);
}

void TrajectoryTabView::setScaleEW(double scale)
{
    setNumber(m_scaleEW, scale);
    m_scaleEWStepper->setDoubleValue(scale);
    m_oldScaleEW = number(m_scaleEW);
}

void TrajectoryTabView::setParameter(int32_t kind, double value)
{
    Parameter& p = parameter(kind);
    // The slider, the field and the old value all get the same value.
    p.slider->setDoubleValue(value);
    setNumber(p.field, value);
    p.old = value;
    // A drag refreshes the tab as it changes the path: its start stays.
    if (!p.dragging)
        p.dragStart = value;
}
