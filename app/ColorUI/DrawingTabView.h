#pragma once

#include "ColorUI/PropertyTabForm.h"

class AS_BaseLevelElement;
class QCheckBox;
class QComboBox;
class QLabel;

// The tab of a drawing, an image or a media link: name, frames, type,
// position, rotation, pivots, scales and keep proportions; each edit one
// undoable element edit. What is still typed when the bar leaves the tab is
// committed first.
class DrawingTabView : public PropertyTabForm {
    Q_OBJECT
public:
    explicit DrawingTabView(QWidget* parent = nullptr);

    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }
    void refresh() override;
    bool answersOnCloseTabView() const override { return true; }
    void onCloseTabView() override;

    void setCoordinateUnit(int32_t unit, int32_t angleUnit);
    void setName(const QString& name);
    void setScaleNS(double scale);
    void setScaleEW(double scale);
    // Keep proportions: the east-west scale follows the north-south one and
    // cannot be edited.
    void update();

    // The twelve edits' controls, in the edit table's order.
    UT_CoordinateTextField* offsetNS() const { return m_offsetNS; }
    UT_CoordinateTextField* offsetEW() const { return m_offsetEW; }
    UT_CoordinateTextField* offsetFB() const { return m_offsetFB; }
    UT_AngleTextField* rotationAngle() const { return m_rotationAngle; }
    UT_CoordinateTextField* pivPointNS() const { return m_pivPointNS; }
    UT_CoordinateTextField* pivPointEW() const { return m_pivPointEW; }
    UT_CoordinateTextField* scalePivPointNS() const { return m_scalePivPointNS; }
    UT_CoordinateTextField* scalePivPointEW() const { return m_scalePivPointEW; }
    QLineEdit* scaleNS() const { return m_scaleNS; }
    QLineEdit* scaleEW() const { return m_scaleEW; }
    ZVStepper* scaleNSStepper() const { return m_scaleNSStepper; }
    ZVStepper* scaleEWStepper() const { return m_scaleEWStepper; }
    QComboBox* typePopup() const { return m_type; }
    QCheckBox* propScaling() const { return m_propScaling; }
    QLabel* nameField() const { return m_name; }
    QLabel* startField() const { return m_start; }
    QLabel* durationField() const { return m_duration; }

private:
    struct Coordinate {
        UT_CoordinateTextField* field;
        ZVStepper* stepper;
        int32_t property;
    };
    UT_CoordinateTextField* addCoordinate(const QString& title, int32_t property);
    void coordinateChanged(QObject* sender, int32_t property);
    void rotationChanged();
    void scaleChanged(QObject* sender, bool northSouth);
    void propScalingChanged();
    void typeChanged();
    void change(int32_t property, double value, int32_t flag = 0, int32_t type = 0);

    QLabel* m_name;
    QLabel* m_start;
    QLabel* m_duration;
    QComboBox* m_type;
    UT_CoordinateTextField* m_offsetNS;
    UT_CoordinateTextField* m_offsetEW;
    UT_CoordinateTextField* m_offsetFB;
    UT_AngleTextField* m_rotationAngle;
    UT_CoordinateTextField* m_pivPointNS;
    UT_CoordinateTextField* m_pivPointEW;
    UT_CoordinateTextField* m_scalePivPointNS;
    UT_CoordinateTextField* m_scalePivPointEW;
    QLineEdit* m_scaleNS;
    ZVStepper* m_scaleNSStepper = nullptr;
    QLineEdit* m_scaleEW;
    ZVStepper* m_scaleEWStepper = nullptr;
    QCheckBox* m_propScaling;
    std::vector<Coordinate> m_coordinates;
    AS_BaseLevelElement* m_elementLevel = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    double m_oldScaleNS = 1.0;
    double m_oldScaleEW = 1.0;
    QString m_oldElementName;
    bool m_hasOldName = false;
};
