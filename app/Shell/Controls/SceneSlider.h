#pragma once

#include <QPointer>
#include <QSlider>

// The slider of the motion-path parameters (tension, continuity, bias):
// -1 to 1, five tick marks, continuous. It mirrors its value into a
// companion control, posts "SceneSliderStartTrackNotification" when a drag
// starts, and tells whether Shift is held: during a drag, as the current
// event has it; after, as it was when the drag ended.
class SceneSlider : public QSlider {
    Q_OBJECT
public:
    explicit SceneSlider(QWidget* parent = nullptr);

    double doubleValue() const;
    // Sends no action.
    void setDoubleValue(double value);

    // The control that shows the value (one with a `setDoubleValue(double)`
    // slot or invokable, or a QDoubleSpinBox); null is ignored.
    void setControl(QObject* control);
    QObject* control() const { return m_control; }
    bool autoupdateEnabled() const { return m_autoupdate; }
    void setAutoupdateEnabled(bool flag) { m_autoupdate = flag; }

    // Whether the change applies to several points (Shift held).
    bool isMutliPoint() const;
    bool isTracking() const { return m_tracking; }

signals:
    // The value changed (the slider's action).
    void actionSent(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void sendAction();

    QPointer<QObject> m_control;
    bool m_autoupdate = false;
    bool m_tracking = false;
    bool m_shiftPressedAtFinish = false;
    bool m_settingValue = false;
};
