/*
 * Fills the camera tab's rows and sends its edits back to the camera. refresh pulls a
 * CameraTabInfo for the selected camera and fills the name, resolution, positions and field of
 * view. Each position edit or field-of-view change goes out as one CameraTabView_changeProperty
 * call carrying a property number. Positions are shown in world units and clamped to ±10000 in the
 * unit shown; the field-of-view value is in degrees. Edits target the camera stored by the last
 * refresh that found one, together with the animation set given through setAnimationSet.
 */
#include "ColorUI/CameraTabView.h"

#include "ColorUI/PropertyBarNameFit.h"
#include "ColorUI/PropertyBarText.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabEdits.h"
#include "PropertyEditing/PropertyTabInfo.h"
#include "PropertyEditing/PropertyTabUnits.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Positions are limited in the unit shown, whatever it is.
constexpr double kCameraTabLimit = 10000.0;
constexpr int32_t kCameraTabWorldUnits = 2;
constexpr int32_t kCameraTabDegrees = 0;

} // namespace

CameraTabView::CameraTabView(QWidget* parent) : PropertyTabForm(parent)
{
    setObjectName("CameraTabView");
    m_cameraName = addTextRow(tr("Name:"));
    m_resolutionValue = addTextRow(tr("Resolution:"));
    // Property numbers sent: 1 for east-west, 0 for north-south, 2 for front-back, 3 for the
    // field-of-view type and 4 for the static field-of-view value.
    m_positionEW = addCoordinateRow(tr("East-West:"), &m_positionEWStepper, kCameraTabLimit, 1.0,
                                    [this](QObject* s) { positionChanged(s, m_positionEW, m_positionEWStepper, 1); });
    m_positionNS = addCoordinateRow(tr("North-South:"), &m_positionNSStepper, kCameraTabLimit, 1.0,
                                    [this](QObject* s) { positionChanged(s, m_positionNS, m_positionNSStepper, 0); });
    m_positionFB = addCoordinateRow(tr("Front-Back:"), &m_positionFBStepper, kCameraTabLimit, 1.0,
                                    [this](QObject* s) { positionChanged(s, m_positionFB, m_positionFBStepper, 2); });
    auto* modes = new QWidget(this);
    auto* modesLayout = new QVBoxLayout(modes);
    modesLayout->setContentsMargins(0, 0, 0, 0);
    m_staticRow = new QRadioButton(tr("Static"), modes);
    m_animatedRow = new QRadioButton(tr("Animated"), modes);
    modesLayout->addWidget(m_staticRow);
    modesLayout->addWidget(m_animatedRow);
    auto* group = new QButtonGroup(this);
    group->addButton(m_staticRow, 0);
    group->addButton(m_animatedRow, 1);
    connect(group, &QButtonGroup::idClicked, this, [this] { typeFOVChanged(); });
    addWidgetRow(tr("Field of view:"), modes);
    m_staticValueField = addAngleRow(QString(), [this](QObject*) { staticFOVChanged(); });

    // These are start values, shown until a refresh finds a selected camera.
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    setName(QStringLiteral("'Camera name'"));
    setResolution(0, 0);
    setOffsetNS(0);
    setOffsetEW(0);
    setOffsetFB(0);
    m_staticValueField->setDoubleValueWithUnit(0, kCameraTabDegrees);
    m_staticRow->setChecked(true);
    finishRows();
    update();
}

void CameraTabView::refresh()
{
    // With no selected camera nothing changes, and edits still go to the previous m_cameraLevel,
    // which is null before any successful refresh.
    AS_CameraLevelObj* camera = PropertyBar_selectedCamera();
    if (!camera)
        return;
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    // The camera is stored before its info is read, so later edits target it even if reading the
    // info fails.
    m_cameraLevel = camera;
    CameraTabInfo info;
    if (!CameraTabView_getCameraInfo(camera, &info))
        return;
    // The unique_ptr takes ownership of the display name and frees it with delete[] when refresh
    // returns; a null name shows as empty.
    std::unique_ptr<char[]> name(info.displayName);
    setName(QString::fromUtf8(name ? name.get() : ""));
    setResolution(static_cast<int>(info.width), static_cast<int>(info.height));
    setOffsetFB(info.positionFB);
    setOffsetEW(info.positionEW);
    setOffsetNS(info.positionNS);
    // In animated mode the static value field keeps its old number and is only disabled by update.
    if (info.staticFieldOfView) {
        m_staticRow->setChecked(true);
        m_staticValueField->setDoubleValueWithUnit(info.fieldOfView, kCameraTabDegrees);
    } else {
        m_animatedRow->setChecked(true);
    }
    update();
}

void CameraTabView::setCoordinateUnit(int32_t unit, int32_t angleUnit)
{
    PropertyTabForm::setCoordinateUnit(unit, {m_positionNS}, {m_positionEW}, {m_positionFB});
    setAngleUnit(angleUnit, m_staticValueField);
}

void CameraTabView::setName(const QString& name)
{
    // The name is only fitted again when it changes. m_hasOldName makes the first call always set
    // the text, even for an empty name.
    if (m_hasOldName && name == m_oldCameraName)
        return;
    m_hasOldName = true;
    m_oldCameraName = name;
    m_cameraName->setText(PropertyBar_shortenNameToFit(name, m_cameraName));
}

void CameraTabView::setResolution(int width, int height)
{
    m_resolutionValue->setText(QString::asprintf("%d x %d", width, height));
}

void CameraTabView::setOffsetNS(double worldUnits)
{
    // The field converts the world-unit value into its shown unit, and the stepper then takes that
    // shown number so the two agree.
    m_positionNS->setDoubleValueWithUnit(worldUnits, kCameraTabWorldUnits);
    m_positionNSStepper->setDoubleValue(shownNumber(m_positionNS));
}

void CameraTabView::setOffsetEW(double worldUnits)
{
    m_positionEW->setDoubleValueWithUnit(worldUnits, kCameraTabWorldUnits);
    m_positionEWStepper->setDoubleValue(shownNumber(m_positionEW));
}

void CameraTabView::setOffsetFB(double worldUnits)
{
    m_positionFB->setDoubleValueWithUnit(worldUnits, kCameraTabWorldUnits);
    m_positionFBStepper->setDoubleValue(shownNumber(m_positionFB));
}

void CameraTabView::update() { m_staticValueField->setEnabled(!m_animatedRow->isChecked()); }

void CameraTabView::positionChanged(QObject* sender, UT_CoordinateTextField* field, ZVStepper* stepper,
                                    int32_t property)
{
    // The typed or stepped number is clamped in the shown unit; for example, 12500 becomes 10000.
    // It is written back to the sender and then passed through setValueFromSender. The field is
    // read back in world units only after that.
    const double shown = std::clamp(shownNumber(sender), -kCameraTabLimit, kCameraTabLimit);
    setShownNumber(sender, shown);
    setValueFromSender(sender, field, stepper);
    PropertyTabValue value;
    value.value = field->doubleValueWithUnit(kCameraTabWorldUnits);
    CameraTabView_changeProperty(m_cameraLevel, m_animationSet, property, &value);
}

void CameraTabView::typeFOVChanged()
{
    // A type change sends property 3 with both the current value and the static flag, then enables
    // or disables the value field.
    changeFieldOfView(3);
    update();
}

void CameraTabView::staticFOVChanged() { changeFieldOfView(4); }

void CameraTabView::changeFieldOfView(int32_t property)
{
    PropertyTabValue value;
    value.value = m_staticValueField->doubleValueWithUnit(kCameraTabDegrees);
    // The flag is 1 for static. The value is sent in degrees even when the mode is animated.
    value.flag = m_staticRow->isChecked() ? 1 : 0;
    CameraTabView_changeProperty(m_cameraLevel, m_animationSet, property, &value);
}
