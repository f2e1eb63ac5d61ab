#pragma once

#include "ColorUI/PropertyTabForm.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QPointer>
#include <QMessageBox>

class AS_PegLevelObj;
class C3DFunctionPoint;
class QCheckBox;
class QPushButton;
class SceneSlider;

// The tab of a point of a peg's motion path: its frame, position, lock in
// time, the peg's rotation, pivot and scales there, and its tension,
// continuity and bias; stepping between points, jumping to a frame, adding
// and deleting points. A slider drag changes the path live and leaves one
// undo step at the release.
class TrajectoryTabView : public PropertyTabForm {
    Q_OBJECT
public:
    explicit TrajectoryTabView(QWidget* parent = nullptr);
    ~TrajectoryTabView() override;

    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }
    void refresh() override;
    bool answersOnCloseTabView() const override { return true; }
    void onCloseTabView() override;

    void setCoordinateUnit(int32_t unit, int32_t angleUnit);
    void update();

    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QLineEdit* frameNumber() const { return m_frameNumber; }
    QCheckBox* lockInTimeBox() const { return m_lockInTime; }
    UT_AngleTextField* rotationAngle() const { return m_rotAngle; }
    UT_CoordinateTextField* offsetNS() const { return m_offsetNS; }
    UT_CoordinateTextField* offsetEW() const { return m_offsetEW; }
    UT_CoordinateTextField* offsetFB() const { return m_offsetFB; }
    UT_CoordinateTextField* pivotNS() const { return m_pivPointNS; }
    UT_CoordinateTextField* pivotEW() const { return m_pivPointEW; }
    QLineEdit* scaleNS() const { return m_scaleNS; }
    QLineEdit* scaleEW() const { return m_scaleEW; }
    ZVStepper* scaleNSStepper() const { return m_scaleNSStepper; }
    ZVStepper* scaleEWStepper() const { return m_scaleEWStepper; }
    SceneSlider* slider(int32_t kind) const;
    QLineEdit* parameterField(int32_t kind) const;
    // The last alert shown on the tab's window, while it is open.
    QMessageBox* alertSheet() const { return m_alert; }

    // Opens the add-point dialog; its modal run is the caller's wait.
    void addPoint();

private:
    // Tension, continuity and bias: slider, field, the value last shown or
    // applied, and the value when the current drag began.
    struct Parameter {
        SceneSlider* slider = nullptr;
        QLineEdit* field = nullptr;
        double old = 0.0;
        double dragStart = 0.0;
        bool dragging = false;
    };

    void prevPoint();
    void nextPoint();
    void deletePoint();
    void frameChanged();
    void lockInTime();
    void rotationAngleChanged();
    void offsetChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper);
    void pivotChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper);
    void scaleChanged(QObject* sender, bool northSouth);
    void parameterTyped(int32_t kind);
    void parameterDragged(int32_t kind, bool released);
    void sliderStartTrack(const QObject* slider);
    void sendUpdateOffset();
    void sendUpdatePivot();
    void changeKey(int32_t which, double value, double eastWest = 0.0);
    void showAlert(const QString& message);
    Parameter& parameter(int32_t kind) { return m_parameters[kind - 1]; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setFrameNum(double frame);
    void setRotationAngle(double degrees);
    void setLockInTime(int32_t state);
    void setOffsets(double ns, double ew, double fb);
    void setPivot(double ns, double ew);
    void setScaleNS(double scale);
    void setScaleEW(double scale);
    void setParameter(int32_t kind, double value);

    QPushButton* m_prev;
    QPushButton* m_next;
    QPushButton* m_add;
    QPushButton* m_delete;
    QLineEdit* m_frameNumber;
    QCheckBox* m_lockInTime;
    UT_AngleTextField* m_rotAngle;
    UT_CoordinateTextField* m_offsetNS;
    ZVStepper* m_offsetNSStepper = nullptr;
    UT_CoordinateTextField* m_offsetEW;
    ZVStepper* m_offsetEWStepper = nullptr;
    UT_CoordinateTextField* m_offsetFB;
    ZVStepper* m_offsetFBStepper = nullptr;
    UT_CoordinateTextField* m_pivPointNS;
    ZVStepper* m_pivPointNSStepper = nullptr;
    UT_CoordinateTextField* m_pivPointEW;
    ZVStepper* m_pivPointEWStepper = nullptr;
    QLineEdit* m_scaleNS;
    ZVStepper* m_scaleNSStepper = nullptr;
    QLineEdit* m_scaleEW;
    ZVStepper* m_scaleEWStepper = nullptr;
    Parameter m_parameters[3];
    QPointer<QMessageBox> m_alert;

    AS_PegLevelObj* m_pegLevel = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    C3DFunctionPoint* m_functionPoint = nullptr;
    bool m_isFirstFrame = false;
    bool m_isLastFrame = false;
    bool m_lockedInTime = false;
    bool m_keepProportions = false;
    bool m_multiPointIsActive = false;
    double m_oldScaleNS = 1.0;
    double m_oldScaleEW = 1.0;
    double m_oldFrameNumber = 0.0;
    double m_oldRotation = 0.0;
    double m_oldOffsetNS = 0.0;
    double m_oldOffsetEW = 0.0;
    double m_oldOffsetFB = 0.0;
    double m_oldPivotNS = 0.0;
    double m_oldPivotEW = 0.0;
    int32_t m_oldLockInTime = 0;
    NSNotificationCenterRef::ObserverId m_sliderObserver{};
};
