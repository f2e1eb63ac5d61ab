/*
 * Shows and edits one peg's properties: name, start, length, loop text, rotation, two scales with
 * steppers, a keep-proportions box and the pivot choice. refresh fills the rows from the selected
 * peg and remembers it in m_pegLevel. Each edit goes through change to PegTabView_changeProperty
 * with a kind code. m_oldScaleNS and m_oldScaleEW hold the last shown scales, so that scaleChanged
 * can skip entries that change nothing and restore refused ones.
 */
#include "ColorUI/PegTabView.h"

#include "ColorUI/PropertyBarNameFit.h"
#include "ColorUI/PropertyBarText.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabEdits.h"
#include "PropertyEditing/PropertyTabInfo.h"
#include "PropertyEditing/PropertyTabUnits.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Bound for both scale fields and their steppers; every scale shown is clamped to ±10000.
constexpr double kPegTabLimit = 10000.0;
constexpr int32_t kPegTabDegrees = 0;

// Kind codes handed to PegTabView_changeProperty to say which property an edit changes.
enum PegTabEdit : int32_t {
    kPegRotation = 0,
    kPegKeepProportions = 1,
    kPegScaleNS = 2,
    kPegScaleEW = 3,
    kPegPivotType = 4,
};

} // namespace

PegTabView::PegTabView(QWidget* parent) : PropertyTabForm(parent)
{
    setObjectName("PegTabView");
    m_name = addTextRow(tr("Name:"));
    m_start = addTextRow(tr("Start:"));
    m_duration = addTextRow(tr("Length:"));
    // The loop row has no caption; setLoopFlag writes its whole text.
    m_loopFlag = addTextRow(QString());
    m_rotationAngle = addAngleRow(tr("Rotation:"), [this](QObject*) { rotationAngleChanged(); });
    m_scaleEW = addNumberRow(tr("Horizontal scale:"), &m_scaleEWStepper, kPegTabLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, false); });
    m_scaleNS = addNumberRow(tr("Vertical scale:"), &m_scaleNSStepper, kPegTabLimit, 0.1,
                             [this](QObject* s) { scaleChanged(s, true); });
    m_propScaling = new QCheckBox(tr("Keep proportions"), this);
    connect(m_propScaling, &QCheckBox::clicked, this, [this] { propScalingChanged(); });
    addWidgetRow(QString(), m_propScaling);
    auto* pivot = new QWidget(this);
    auto* pivotLayout = new QVBoxLayout(pivot);
    pivotLayout->setContentsMargins(0, 0, 0, 0);
    m_pivotNotForScaling = new QRadioButton(tr("Rotation only"), pivot);
    m_pivotForScaling = new QRadioButton(tr("Rotation and scaling"), pivot);
    pivotLayout->addWidget(m_pivotNotForScaling);
    pivotLayout->addWidget(m_pivotForScaling);
    auto* group = new QButtonGroup(this);
    // The handler ignores the clicked id and reads which button is checked.
    group->addButton(m_pivotNotForScaling, 0);
    group->addButton(m_pivotForScaling, 1);
    connect(group, &QButtonGroup::idClicked, this, [this] { applyPivotToChanged(); });
    addWidgetRow(tr("Pivot applies to:"), pivot);

    // Initial values shown before refresh fills the rows; setName here also sets m_hasOldName.
    setName(QStringLiteral("Name"));
    m_duration->setNum(3);
    m_start->setNum(1);
    setLoopFlag(true, 1);
    setScaleNS(1.0);
    setScaleEW(1.0);
    setPropScale(false);
    setPivotApplyToScaling(false);
    m_rotationAngle->setUnit(kPegTabDegrees);
    m_rotationAngle->setDoubleValueWithUnit(0, kPegTabDegrees);
    finishRows();
}

void PegTabView::refresh()
{
    // With no selected peg, the rows and m_pegLevel stay as they were. m_pegLevel is set before
    // the info is read, so later edits target this peg even when the read fails.
    AS_PegLevelObj* peg = PropertyBar_selectedPeg();
    if (!peg)
        return;
    m_pegLevel = peg;
    setAngleUnit(PR_Scene_GetFlag(), m_rotationAngle);
    PegTabInfo info;
    if (!PegTabView_getPegInfo(peg, &info))
        return;
    // The unique_ptr takes ownership of displayName and frees it with delete[]; a null name shows
    // as empty text.
    std::unique_ptr<char[]> name(info.displayName);
    setName(QString::fromUtf8(name ? name.get() : ""));
    m_start->setNum(info.startFrame);
    m_duration->setNum(info.length);
    setLoopFlag(info.loop != 0, info.frameSpan);
    m_rotationAngle->setDoubleValueWithUnit(info.rotation, kPegTabDegrees);
    setScaleNS(info.scaleNS);
    setScaleEW(info.scaleEW);
    // Only a flag of exactly 1 counts as keeping proportions.
    m_propScaling->setChecked(info.proportionalScaling == 1);
    setPivotApplyToScaling(info.pivotType != 0);
    // Reapplies the east-west field's enabling for the freshly read proportions flag.
    update();
}

// Commits any text still being typed. scaleChanged returns early when the shown scale equals the
// last one, so only scales that really changed are sent.
void PegTabView::onCloseTabView()
{
    commitTyping(m_rotationAngle);
    scaleChanged(m_scaleNS, true);
    scaleChanged(m_scaleEW, false);
}

void PegTabView::setName(const QString& name)
{
    // The first call always writes; later calls rewrite and reshorten the field only when the name
    // differs.
    const bool changed = !m_hasOldName || name != m_oldPegName;
    m_hasOldName = true;
    m_oldPegName = name;
    if (changed)
        m_name->setText(PropertyBar_shortenNameToFit(name, m_name));
}

void PegTabView::setLoopFlag(bool looped, int32_t duration)
{
    if (looped)
        m_loopFlag->setText(PropertyBar_text("PegPropertyLooped").arg(duration));
    else
        m_loopFlag->setText(PropertyBar_text("PegPropertyNotLooped"));
}

void PegTabView::setScaleNS(double scale)
{
    // The field, the stepper and the remembered old value all get the same clamped scale, which
    // scaleChanged later compares against.
    scale = std::clamp(scale, -kPegTabLimit, kPegTabLimit);
    setNumber(m_scaleNS, scale);
    m_scaleNSStepper->setDoubleValue(scale);
    m_oldScaleNS = scale;
}

void PegTabView::setScaleEW(double scale)
{
    scale = std::clamp(scale, -kPegTabLimit, kPegTabLimit);
    setNumber(m_scaleEW, scale);
    m_scaleEWStepper->setDoubleValue(scale);
    m_oldScaleEW = scale;
}

void PegTabView::setPropScale(bool flag)
{
    m_propScaling->setChecked(flag);
    update();
}

void PegTabView::setPivotApplyToScaling(bool flag)
{
    (flag ? m_pivotForScaling : m_pivotNotForScaling)->setChecked(true);
}

// While proportions are kept, the east-west field and stepper are disabled, and the field mirrors
// the north-south number.
void PegTabView::update()
{
    const bool keep = m_propScaling->isChecked();
    m_scaleEW->setEnabled(!keep);
    m_scaleEWStepper->setEnabled(!keep);
    if (keep)
        setNumber(m_scaleEW, number(m_scaleNS));
}

void PegTabView::rotationAngleChanged() { change(kPegRotation, m_rotationAngle->doubleValueWithUnit(kPegTabDegrees)); }

void PegTabView::scaleChanged(QObject* sender, bool northSouth)
{
    // Example: with an old value of 1.0, typing 0 restores 1.0 and sends nothing, while typing
    // 20000 shows 10000 and sends 10000.
    const double typed = shownNumber(sender);
    const double old = northSouth ? m_oldScaleNS : m_oldScaleEW;
    if (typed == old)
        return;
    // A base scale of 0 cannot be scaled back, and the motion path's scale
    // keys are divided by it: the entry is refused, the field shows the scale
    // again.
    if (typed == 0.0 || !std::isfinite(typed)) {
        northSouth ? setScaleNS(old) : setScaleEW(old);
        return;
    }
    const double clamped = std::clamp(typed, -kPegTabLimit, kPegTabLimit);
    northSouth ? setScaleNS(clamped) : setScaleEW(clamped);
    change(northSouth ? kPegScaleNS : kPegScaleEW, clamped);
    // The north-south edit changed both scales of a peg that keeps them.
    if (northSouth && m_propScaling->isChecked())
        setScaleEW(clamped);
}

void PegTabView::propScalingChanged()
{
    // The proportions change carries the current north-south scale as its value, and a flag of 1
    // or 0.
    change(kPegKeepProportions, number(m_scaleNS), m_propScaling->isChecked() ? 1 : 0);
    update();
}

// The pivot change carries flag 1 for rotation and scaling, or 0 for rotation only.
void PegTabView::applyPivotToChanged() { change(kPegPivotType, 0, m_pivotForScaling->isChecked() ? 1 : 0); }

void PegTabView::change(int32_t kind, double value, int32_t flag)
{
    PropertyTabValue v;
    v.value = value;
    v.flag = flag;
    PegTabView_changeProperty(m_pegLevel, m_animationSet, kind, &v);
}
