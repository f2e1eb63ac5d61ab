/*
 * Declares the camera tab, a PropertyTabForm with these rows: the selected camera's name and
 * resolution, three position fields each paired with a stepper, and a static or animated
 * field-of-view choice with its value field. Public setters fill the rows from outside, getters
 * expose the widgets, and private handlers turn edits into camera property changes.
 */
#pragma once

#include "ColorUI/PropertyTabForm.h"

class AS_CameraLevelObj;
class QButtonGroup;
class QLabel;
class QRadioButton;

// The camera group's first tab: the selected camera's name, resolution,
// position and field of view; each edit is one undoable camera edit.
class CameraTabView : public PropertyTabForm {
    Q_OBJECT
public:
    explicit CameraTabView(QWidget* parent = nullptr);

    // The set is only stored here; it goes with each later property change.
    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }
    void refresh() override;

    void setCoordinateUnit(int32_t unit, int32_t angleUnit);
    void setName(const QString& name);
    void setResolution(int width, int height);
    void setOffsetNS(double worldUnits);
    void setOffsetEW(double worldUnits);
    void setOffsetFB(double worldUnits);
    // Enables the field-of-view value exactly in the static mode.
    void update();

    UT_CoordinateTextField* positionNS() const { return m_positionNS; }
    UT_CoordinateTextField* positionEW() const { return m_positionEW; }
    UT_CoordinateTextField* positionFB() const { return m_positionFB; }
    ZVStepper* positionNSStepper() const { return m_positionNSStepper; }
    ZVStepper* positionEWStepper() const { return m_positionEWStepper; }
    ZVStepper* positionFBStepper() const { return m_positionFBStepper; }
    UT_AngleTextField* staticValueField() const { return m_staticValueField; }
    QRadioButton* staticRow() const { return m_staticRow; }
    QRadioButton* animatedRow() const { return m_animatedRow; }
    QLabel* nameField() const { return m_cameraName; }
    QLabel* resolutionField() const { return m_resolutionValue; }

private:
    void positionChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper, int32_t property);
    void typeFOVChanged();
    void staticFOVChanged();
    void changeFieldOfView(int32_t property);

    QLabel* m_cameraName;
    QLabel* m_resolutionValue;
    UT_CoordinateTextField* m_positionNS;
    // The steppers start null and are filled through the out pointer handed to addCoordinateRow in
    // the constructor.
    ZVStepper* m_positionNSStepper = nullptr;
    UT_CoordinateTextField* m_positionEW;
    ZVStepper* m_positionEWStepper = nullptr;
    UT_CoordinateTextField* m_positionFB;
    ZVStepper* m_positionFBStepper = nullptr;
    QRadioButton* m_staticRow;
    QRadioButton* m_animatedRow;
    UT_AngleTextField* m_staticValueField;
    // Set by refresh; edits made before any refresh found a camera pass null.
    AS_CameraLevelObj* m_cameraLevel = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    // The last full name given to setName, compared there to skip fitting the same name again.
    QString m_oldCameraName;
    bool m_hasOldName = false;
};
