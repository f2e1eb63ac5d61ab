/*
 * Declares the peg tab of the property bar as a PropertyTabForm. The public setters fill its name,
 * loop, scale, proportion and pivot controls, and the accessors hand those controls out. Private
 * handlers react to the angle, scale, proportional-scaling and pivot controls, alongside a
 * change() that takes an edit kind, a value and a flag. Between calls it keeps the animation set,
 * the peg level, the previous scales and a previous name.
 */
#pragma once

#include "ColorUI/PropertyTabForm.h"

class AS_PegLevelObj;
class QCheckBox;
class QLabel;
class QRadioButton;

// The peg group's first tab: name, frames, looping, base rotation and
// scales, keep proportions and the pivot type; each edit one undoable peg
// edit. What is still typed when the bar leaves the tab is committed first.
class PegTabView : public PropertyTabForm {
    Q_OBJECT
public:
    explicit PegTabView(QWidget* parent = nullptr);

    // Only stores the pointer and reloads nothing; bringing the controls in line with a new set is
    // left to refresh().
    void setAnimationSet(CAnimationSetObj* set) override { m_animationSet = set; }
    void refresh() override;
    // Answering true makes PropertyBarController::displayTabGroup call onCloseTabView() on this
    // tab before it clears the tab switch and reassigns the items.
    bool answersOnCloseTabView() const override { return true; }
    void onCloseTabView() override;

    void setName(const QString& name);
    void setLoopFlag(bool looped, int32_t duration);
    void setScaleNS(double scale);
    void setScaleEW(double scale);
    void setPropScale(bool flag);
    void setPivotApplyToScaling(bool flag);
    void update();

    UT_AngleTextField* rotationAngle() const { return m_rotationAngle; }
    QLineEdit* scaleNS() const { return m_scaleNS; }
    QLineEdit* scaleEW() const { return m_scaleEW; }
    ZVStepper* scaleNSStepper() const { return m_scaleNSStepper; }
    ZVStepper* scaleEWStepper() const { return m_scaleEWStepper; }
    QCheckBox* propScaling() const { return m_propScaling; }
    QRadioButton* pivotNotForScaling() const { return m_pivotNotForScaling; }
    QRadioButton* pivotForScaling() const { return m_pivotForScaling; }
    QLabel* nameField() const { return m_name; }
    QLabel* loopField() const { return m_loopFlag; }
    QLabel* startField() const { return m_start; }
    QLabel* durationField() const { return m_duration; }

private:
    void rotationAngleChanged();
    // One handler serves both scale fields; northSouth says which of the two scales the sender's
    // edit is for.
    void scaleChanged(QObject* sender, bool northSouth);
    void propScalingChanged();
    void applyPivotToChanged();
    // Callers that pass no flag send 0.
    void change(int32_t kind, double value, int32_t flag = 0);

    QLabel* m_name;
    QLabel* m_start;
    QLabel* m_duration;
    QLabel* m_loopFlag;
    UT_AngleTextField* m_rotationAngle;
    QLineEdit* m_scaleEW;
    // Both steppers start null, unlike the other control pointers, which have no initializer here.
    ZVStepper* m_scaleEWStepper = nullptr;
    QLineEdit* m_scaleNS;
    ZVStepper* m_scaleNSStepper = nullptr;
    QCheckBox* m_propScaling;
    QRadioButton* m_pivotNotForScaling;
    QRadioButton* m_pivotForScaling;
    AS_PegLevelObj* m_pegLevel = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    // Both previous scales start at 1.0 and the name flag at false.
    double m_oldScaleNS = 1.0;
    double m_oldScaleEW = 1.0;
    QString m_oldPegName;
    bool m_hasOldName = false;
};
