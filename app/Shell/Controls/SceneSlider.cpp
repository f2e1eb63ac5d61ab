/*
 * A horizontal slider whose integer position stands for a value from -1 to 1. Each position change
 * emits actionSent and copies the value into the companion control, except when setDoubleValue
 * sets it from code. Presses and releases keep the tracking flag and the Shift state that
 * isMutliPoint reads.
 */
#include "Shell/Controls/SceneSlider.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "WinEmulation/WinKeyState.h"

#include <QDoubleSpinBox>
#include <QMetaObject>
#include <QMouseEvent>

#include <cmath>

namespace {

// The slider runs on integers: -1 to 1 in thousandths.
constexpr int kSceneSliderSteps = 1000;

} // namespace

SceneSlider::SceneSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(-kSceneSliderSteps, kSceneSliderSteps);
    setValue(0);
    setEnabled(true);
    setTracking(true);
    setTickPosition(QSlider::TicksBelow);
    // One tick every 500 steps, so ticks sit at -1, -0.5, 0, 0.5 and 1.
    setTickInterval(kSceneSliderSteps / 2);
    setAttribute(Qt::WA_MacSmallSize);
    connect(this, &QSlider::valueChanged, this, [this] { sendAction(); });
}

double SceneSlider::doubleValue() const
{
    return static_cast<double>(value()) / kSceneSliderSteps;
}

void SceneSlider::setDoubleValue(double v)
{
    // Set from code: no action, the companion is not told.
    m_settingValue = true;
    // Rounded to the nearest thousandth: 0.1236 becomes 124, which reads back as 0.124.
    setValue(static_cast<int>(std::lround(v * kSceneSliderSteps)));
    m_settingValue = false;
}

void SceneSlider::setControl(QObject* control)
{
    if (control)
        m_control = control;
}

bool SceneSlider::isMutliPoint() const
{
    if (m_tracking)
        return GetKeyState(VK_SHIFT) != 0;
    return m_shiftPressedAtFinish;
}

void SceneSlider::mousePressEvent(QMouseEvent* event)
{
    // Posted before the base handler, which can already move the value, so observers hear of the
    // drag before its first action.
    NSNotificationCenterRef::defaultCenter().postNotificationName("SceneSliderStartTrackNotification", this);
    m_tracking = true;
    QSlider::mousePressEvent(event);
}

void SceneSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    m_tracking = false;
    // From here on isMutliPoint answers this saved state.
    m_shiftPressedAtFinish = GetKeyState(VK_SHIFT) != 0;
}

void SceneSlider::sendAction()
{
    if (m_settingValue)
        return;
    emit actionSent(doubleValue());
    if (!m_control)
        return;
    // A spin box gets its value directly. Any other control gets it only when its meta-object has
    // setDoubleValue(double), such as UT_UnitTextField's invokable.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(m_control.data())) {
        box->setValue(doubleValue());
        return;
    }
    const QMetaObject* meta = m_control->metaObject();
    if (meta->indexOfMethod("setDoubleValue(double)") >= 0)
        QMetaObject::invokeMethod(m_control.data(), "setDoubleValue", Q_ARG(double, doubleValue()));
}
