/*
 * Builds the property bar tab for a drawing element and turns each control edit into an element
 * edit. refresh reads a DrawingTabInfo from the selected element into the labels, type combo,
 * coordinate rows, rotation field, scales and keep-proportions box. Each user edit runs a
 * per-control handler that validates or clamps the number and then calls change(), which packs a
 * PropertyTabValue and sends it with an edit number to DrawingTabView_changeProperty. Coordinate
 * rows are recorded in m_coordinates with their edit numbers, so handlers, refresh and
 * onCloseTabView find a field and its stepper by edit number. The remembered old scales and old
 * name let unchanged input be skipped.
 */
#include "ColorUI/DrawingTabView.h"

#include "ColorUI/PropertyBarNameFit.h"
#include "ColorUI/PropertyBarText.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabEdits.h"
#include "PropertyEditing/PropertyTabInfo.h"
#include "PropertyEditing/PropertyTabUnits.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Bound used both as the stepper limit of every coordinate and scale row and in the handlers'
// clamps.
constexpr double kDrawingTabLimit = 10000.0;
// Unit codes passed to the fields' WithUnit calls, so the element's values go in and come out in
// world units and degrees.
constexpr int32_t kDrawingTabWorldUnits = 2;
constexpr int32_t kDrawingTabDegrees = 0;

// Edit numbers of the element edits.
enum DrawingTabEdit : int32_t {
    kDrawingOffsetNS = 0,
    kDrawingOffsetEW = 1,
    kDrawingOffsetFB = 2,
    kDrawingRotation = 3,
    kDrawingPivotNS = 4,
    kDrawingPivotEW = 5,
    kDrawingScalePivotNS = 6,
    kDrawingScalePivotEW = 7,
    kDrawingScaleNS = 8,
    kDrawingScaleEW = 9,
    // The type and keep-proportions edits carry their setting in PropertyTabValue's drawingType
    // and flag rather than only in value.
    kDrawingType = 10,
    kDrawingKeepProportions = 11,
};

} // namespace

// The rows show placeholders (name NAME, frames 1 and 3, zero offsets and rotation, scales of 1)
// until refresh reads an element. Rows are added east-west before north-south, so m_coordinates is
// not in edit-number order and is searched by property.
DrawingTabView::DrawingTabView(QWidget* parent) : PropertyTabForm(parent)
{
    setObjectName("DrawingTabView");
    m_name = addTextRow(tr("Name:"));
    m_start = addTextRow(tr("Start:"));
    m_duration = addTextRow(tr("Duration:"));
    m_type = new QComboBox(this);
    for (const char* key : {"SUI_ELEMENT_TYPE_0", "SUI_ELEMENT_TYPE_1", "SUI_ELEMENT_TYPE_2"})
        m_type->addItem(PropertyBar_text(key));
    connect(m_type, &QComboBox::activated, this, [this] { typeChanged(); });
    addWidgetRow(tr("Type:"), m_type);
    m_offsetEW = addCoordinate(tr("East-West:"), kDrawingOffsetEW);
    m_offsetNS = addCoordinate(tr("North-South:"), kDrawingOffsetNS);
    m_offsetFB = addCoordinate(tr("Front-Back:"), kDrawingOffsetFB);
    m_rotationAngle = addAngleRow(tr("Rotation:"), [this](QObject*) { rotationChanged(); });
    m_pivPointEW = addCoordinate(tr("Rotation pivot E-W:"), kDrawingPivotEW);
    m_pivPointNS = addCoordinate(tr("Rotation pivot N-S:"), kDrawingPivotNS);
    m_scalePivPointEW = addCoordinate(tr("Scaling pivot E-W:"), kDrawingScalePivotEW);
    m_scalePivPointNS = addCoordinate(tr("Scaling pivot N-S:"), kDrawingScalePivotNS);
    m_scaleEW = addNumberRow(tr("Horizontal scale:"), &m_scaleEWStepper, kDrawingTabLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, false); });
    m_scaleNS = addNumberRow(tr("Vertical scale:"), &m_scaleNSStepper, kDrawingTabLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, true); });
    m_propScaling = new QCheckBox(tr("Keep proportions"), this);
    connect(m_propScaling, &QCheckBox::clicked, this, [this] { propScalingChanged(); });
    addWidgetRow(QString(), m_propScaling);

    // The display units are set before the fields are seeded, so the values below are shown in the
    // scene's current units.
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    setName(QStringLiteral("NAME"));
    m_start->setNum(1);
    m_duration->setNum(3);
    m_type->setCurrentIndex(0);
    for (const Coordinate& c : m_coordinates) {
        c.field->setDoubleValueWithUnit(0, kDrawingTabWorldUnits);
        // The stepper takes the number as the field shows it, in display units, not the world-unit
        // value.
        c.stepper->setDoubleValue(shownNumber(c.field));
    }
    m_rotationAngle->setDoubleValueWithUnit(0, kDrawingTabDegrees);
    // Both scales are set before update() runs at the end, which copies the north-south scale into
    // east-west when keep proportions is on.
    setScaleNS(1.0);
    setScaleEW(1.0);
    m_propScaling->setChecked(false);
    finishRows();
    update();
}

UT_CoordinateTextField* DrawingTabView::addCoordinate(const QString& title, int32_t property)
{
    ZVStepper* stepper = nullptr;
    // addCoordinateRow fills in the stepper pointer. The lambda captures the edit number, so one
    // handler can serve every coordinate row.
    UT_CoordinateTextField* field = addCoordinateRow(title, &stepper, kDrawingTabLimit, 1.0,
                                                     [this, property](QObject* s) { coordinateChanged(s, property); });
    m_coordinates.push_back({field, stepper, property});
    return field;
}

void DrawingTabView::refresh()
{
    // The units are refreshed even when nothing is selected, so a unit change still reaches the
    // fields.
    setCoordinateUnit(PR_Scene_GetMode(), PR_Scene_GetFlag());
    AS_BaseLevelElement* element = PropertyBar_selectedElement();
    if (!element)
        return;
    // The element is stored before the info read. If that read fails, later edits still go to this
    // element while the controls keep their old values.
    m_elementLevel = element;
    DrawingTabInfo info;
    if (!DrawingTabView_getDrawingInfo(element, &info))
        return;
    // unique_ptr<char[]> takes ownership of info.displayName and frees it with delete[] at scope
    // exit. A null name shows as an empty string.
    std::unique_ptr<char[]> name(info.displayName);
    setName(QString::fromUtf8(name ? name.get() : ""));
    m_start->setNum(info.firstFrame);
    m_duration->setNum(info.frameSpan);
    m_type->setCurrentIndex(info.drawingType);
    // Only the value 1 counts as checked.
    m_propScaling->setChecked(info.keepProportions == 1);
    setScaleNS(info.scaleNS);
    setScaleEW(info.scaleEW);
    // Pairs each edit number with its info field, so the loop below reaches the right row whatever
    // order m_coordinates is in.
    const std::pair<int32_t, double> positions[] = {
        {kDrawingOffsetNS, info.positionNS},
        {kDrawingOffsetEW, info.positionEW},
        {kDrawingOffsetFB, info.positionFB},
        {kDrawingPivotNS, info.rotationPivotNS},
        {kDrawingPivotEW, info.rotationPivotEW},
        {kDrawingScalePivotEW, info.scalingPivotEW},
        {kDrawingScalePivotNS, info.scalingPivotNS},
    };
    for (const auto& [property, worldUnits] : positions) {
        for (const Coordinate& c : m_coordinates) {
            if (c.property == property) {
                c.field->setDoubleValueWithUnit(worldUnits, kDrawingTabWorldUnits);
                c.stepper->setDoubleValue(shownNumber(c.field));
            }
        }
    }
    m_rotationAngle->setDoubleValueWithUnit(info.rotation, kDrawingTabDegrees);
    // The scales were already remembered by the setters above. update() then runs last, so with
    // keep proportions on, both the east-west field and its remembered scale become the
    // north-south value.
    m_oldScaleNS = info.scaleNS;
    m_oldScaleEW = info.scaleEW;
    update();
}

// Turns any number still being typed into an edit before the tab goes away. The scales go through
// scaleChanged, which returns early when the number equals the remembered scale, so an untouched
// scale sends no edit.
void DrawingTabView::onCloseTabView()
{
    static constexpr int32_t kOrder[] = {kDrawingOffsetEW, kDrawingOffsetFB, kDrawingOffsetNS, kDrawingPivotEW,
                                         kDrawingPivotNS, kDrawingScalePivotEW, kDrawingScalePivotNS};
    for (int32_t property : kOrder) {
        for (const Coordinate& c : m_coordinates) {
            if (c.property == property)
                commitTyping(c.field);
        }
    }
    commitTyping(m_rotationAngle);
    scaleChanged(m_scaleNS, true);
    scaleChanged(m_scaleEW, false);
}

void DrawingTabView::setCoordinateUnit(int32_t unit, int32_t angleUnit)
{
    // Fields are grouped by axis (north-south, east-west, front-back) so the base class can give
    // each group its axis's unit.
    PropertyTabForm::setCoordinateUnit(unit, {m_offsetNS, m_pivPointNS, m_scalePivPointNS},
                                       {m_offsetEW, m_pivPointEW, m_scalePivPointEW}, {m_offsetFB});
    setAngleUnit(angleUnit, m_rotationAngle);
}

void DrawingTabView::setName(const QString& name)
{
    // The first call always sets the text, because m_hasOldName starts false. After that, an
    // unchanged name skips the shortening work.
    if (m_hasOldName && name == m_oldElementName)
        return;
    m_hasOldName = true;
    m_oldElementName = name;
    m_name->setText(PropertyBar_shortenNameToFit(name, m_name));
}

void DrawingTabView::setScaleNS(double scale)
{
    setNumber(m_scaleNS, scale);
    m_scaleNSStepper->setDoubleValue(scale);
    m_oldScaleNS = scale;
}

void DrawingTabView::setScaleEW(double scale)
{
    setNumber(m_scaleEW, scale);
    m_scaleEWStepper->setDoubleValue(scale);
    m_oldScaleEW = scale;
}

// With keep proportions on, the east-west field and stepper are disabled, and the field takes the
// north-south number; setScaleEW also stores it as the remembered east-west scale.
void DrawingTabView::update()
{
    const bool keep = m_propScaling->isChecked();
    m_scaleEW->setEnabled(!keep);
    m_scaleEWStepper->setEnabled(!keep);
    if (keep)
        setScaleEW(number(m_scaleNS));
}

// With no row for the edit number, nothing happens. The clamp works on the shown number in display
// units: typing 12000 makes the field show 10000 before the world-unit value is sent.
void DrawingTabView::coordinateChanged(QObject* sender, int32_t property)
{
    const auto found = std::find_if(m_coordinates.begin(), m_coordinates.end(),
                                    [property](const Coordinate& c) { return c.property == property; });
    if (found == m_coordinates.end())
        return;
    const double shown = std::clamp(shownNumber(sender), -kDrawingTabLimit, kDrawingTabLimit);
    setShownNumber(sender, shown);
    // setValueFromSender brings the field and its stepper into agreement before the edit is read
    // from the field.
    setValueFromSender(sender, found->field, found->stepper);
    change(property, found->field->doubleValueWithUnit(kDrawingTabWorldUnits));
}

void DrawingTabView::rotationChanged()
{
    change(kDrawingRotation, m_rotationAngle->doubleValueWithUnit(kDrawingTabDegrees));
}

// The sender may be the line edit or its stepper. Text reading NaN becomes 0 only when the field
// itself sent it, and 0 is then refused below. Example: remembered 1.0, typed NaN, field becomes
// 0, then shows 1 again with no edit sent.
void DrawingTabView::scaleChanged(QObject* sender, bool northSouth)
{
    QLineEdit* field = northSouth ? m_scaleNS : m_scaleEW;
    ZVStepper* stepper = northSouth ? m_scaleNSStepper : m_scaleEWStepper;
    double& old = northSouth ? m_oldScaleNS : m_oldScaleEW;
    if (sender == field && field->text().trimmed() == QLatin1String("NaN"))
        field->setText(QStringLiteral("0"));
    const double typed = shownNumber(sender);
    // An unchanged number sends nothing, which keeps onCloseTabView from sending edits for scales
    // nobody touched.
    if (typed == old)
        return;
    // A scale of 0 flattens the element for good (nothing can scale it back
    // by a factor): the entry is refused and the field shows the scale again.
    if (typed == 0.0 || !std::isfinite(typed)) {
        setNumber(field, old);
        stepper->setDoubleValue(old);
        return;
    }
    // Out-of-range numbers are clamped rather than refused: typing 20000 shows and sends 10000.
    const double clamped = std::clamp(typed, -kDrawingTabLimit, kDrawingTabLimit);
    setShownNumber(sender, clamped);
    setValueFromSender(sender, field, stepper);
    change(northSouth ? kDrawingScaleNS : kDrawingScaleEW, clamped);
    old = typed;
}

void DrawingTabView::propScalingChanged()
{
    // Sends the north-south scale as the value and the checkbox as flag 1 or 0; update() then
    // applies the lock to the controls.
    change(kDrawingKeepProportions, number(m_scaleNS), m_propScaling->isChecked() ? 1 : 0);
    update();
}

void DrawingTabView::typeChanged() { change(kDrawingType, 0, 0, m_type->currentIndex()); }

// The edit goes to the element last stored by refresh and to the set given by setAnimationSet.
void DrawingTabView::change(int32_t property, double value, int32_t flag, int32_t type)
{
    PropertyTabValue v;
    v.value = value;
    v.flag = flag;
    v.drawingType = type;
    DrawingTabView_changeProperty(m_elementLevel, m_animationSet, property, &v);
}
