/*
 * Runs the modal editor for a one-dimensional animation curve of the selected peg or camera:
 * vertical or horizontal scale, velocity, rotation or field of view. editorWithNibName calls
 * awakeFromNib right after construction; it fetches a working curve (m_adapter) and its copy from
 * the curve services, then sets the display unit factor, the title and the least visible range.
 * Edits from the view and the fields go through the adapter. updateFunctionForPoint then rebuilds
 * the drawn path, and updateControlValues refreshes the handle fields. On OK the copy goes to the
 * document's change function, and cancel releases both curves.
 */
#include "ColorUI/Spline1DEditor.h"

#include "ColorUI/EditorView.h"
#include "ColorUI/PropertyBarText.h"
#include "CurveEditing/SplineEditorBridge.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabUnits.h"
#include "Shell/Controls/PopupButton.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/ShellNamedImage.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/SplineEditor.h"
#include "Document/CCorvaneDocImp.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/UT_ShellHooks.h"
#include "String/UT_String.h"
#include "WinEmulation/WinKeyState.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int32_t kEditVerticalScale = 0;
constexpr int32_t kEditHorizontalScale = 1;
constexpr int32_t kEditVelocity = 2;
constexpr int32_t kEditRotation = 3;
constexpr int32_t kEditFieldOfView = 4;
// Values and handle lengths beyond this are typing slips, not curves.
constexpr double kEditValueLimit = 1000000;

struct EditedCurveRow {
    const char* titleKey;
    const char* unitKey; // null: the angle unit's
};

// Indexed by curve type 0 to 4, and awakeFromNib checks that range before reading a row. A null
// unit key leaves the unit to the angle branch, and velocity's unit is replaced with a percent
// sign.
const EditedCurveRow kEditedCurveRows[] = {
    {"FE_VScale", "FE_ScaleFactor"},
    {"FE_HScale", "FE_ScaleFactor"},
    {"FE_Velocity", nullptr},
    {"FE_Rotation", nullptr},
    {"FE_FOV", nullptr},
};

// The images of the reshape items, by tag: shown, then chosen.
const char* const kReshapeImages[Spline1DEditor::kReshapeItems][2] = {
    {"b_VeloCurv_10_UP", "b_VeloCurv_10_SL"}, {"b_VeloCurv_01_UP", "b_VeloCurv_01_SL"},
    {"b_VeloCurv_02_UP", "b_VeloCurv_02_SL"}, {"b_VeloCurv_03_UP", "b_VeloCurv_03_SL"},
    {"b_VeloCurv_04_UP", "b_VeloCurv_04_SL"}, {"b_VeloCurv_05_UP", "b_VeloCurv_05_SL"},
    {"b_VeloCurv_08_UP", "b_VeloCurv_08_SL"}, {"b_VeloCurv_06_UP", "b_VeloCurv_06_SL"},
};

bool IsScaleCurve(int32_t type) { return type == kEditVerticalScale || type == kEditHorizontalScale; }
bool IsAngleCurve(int32_t type) { return type == kEditRotation || type == kEditFieldOfView; }

double EditorFieldValue(const QLineEdit* field)
{
    bool ok = false;
    // The C locale matches the field validator, so a point and not a comma is the decimal mark;
    // empty, unreadable or infinite text gives 0.
    const double value = QLocale::c().toDouble(field->text(), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

QLineEdit* EditorNumberField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(field);
    validator->setLocale(QLocale::c());
    // Standard notation keeps the validator from accepting exponent forms such as 1e5.
    validator->setNotation(QDoubleValidator::StandardNotation);
    field->setValidator(validator);
    return field;
}

AS_DopeSheetLevelObj* EditedLevel(int32_t type)
{
    // Only field of view is a camera curve; every other type, an unknown one included, edits the
    // selected peg.
    if (type == kEditFieldOfView)
        return PropertyBar_selectedCamera();
    return PropertyBar_selectedPeg();
}

CAnimationSetObj* EditedAnimationSet()
{
    CCorvaneDoc* document = CCorvaneApp_currentDocument();
    // Null when there is no current document or the document has no implementation.
    return document && document->docImp() ? document->docImp()->GetAnimationSet() : nullptr;
}

// The path the services build on a scratch context.
void BuildEditedPath(OnlyViewPath& path, CFunctionBase* curve, bool handles)
{
    // With no curve, build still runs but nothing is drawn; handles chooses the control-point path
    // over the sampled one.
    path.build([&](cairo_t* cr) {
        if (!curve)
            return;
        if (handles)
            SplineEditor_buildCurvePath(curve, cr);
        else
            SplineEditor_buildSampledPath(curve, cr);
    });
}

} // namespace

std::unique_ptr<Spline1DEditor> Spline1DEditor::editorWithNibName(const std::string& name, int32_t type,
                                                                   QWidget* parent)
{
    // awakeFromNib runs before the editor is returned, so the caller gets an editor that already
    // holds its curve.
    auto editor = std::make_unique<Spline1DEditor>(name, type, parent);
    editor->awakeFromNib();
    return editor;
}

int Spline1DEditor::run(int32_t type)
{
    std::unique_ptr<Spline1DEditor> editor = editorWithNibName("Spline1DEditor", type);
    // The editor lives only for the modal loop and is destroyed when run returns the loop's
    // result.
    return editor->runModal();
}

Spline1DEditor::Spline1DEditor(const std::string& name, int32_t type, QWidget* parent)
    : SplineEditorController(name, type, parent), m_rightHandle(EditorNumberField(this)), m_rightAngle(EditorNumberField(this)),
      m_leftHandle(EditorNumberField(this)), m_leftAngle(EditorNumberField(this)), m_curveTypeSwitch(new QComboBox(this)),
      m_reshape(new PopupButton(this)), m_reshapeMenu(new QMenu(this))
{
    m_curveTypeSwitch->addItem(PropertyBar_text("FE_CurveSpline"));
    m_curveTypeSwitch->addItem(PropertyBar_text("FE_CurveVelocityBased"));
    // Only activated, which comes from a user choice, triggers the change; setCurrentIndex in
    // awakeFromNib does not emit it.
    connect(m_curveTypeSwitch, &QComboBox::activated, this, [this] { onCurveTypeChanged(); });

    for (int tag = 0; tag < kReshapeItems; ++tag) {
        // Each tag is both the item's data and its position in the menu, and reshapeItem relies on
        // that to find an item by tag.
        QAction* item = m_reshapeMenu->addAction(PropertyBar_text(QString("FE_Reshape%1").arg(tag).toUtf8()));
        item->setData(tag);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { onReshape(item); });
    }
    m_reshape->setPopupMenu(m_reshapeMenu);
    m_reshape->setIconSize(QSize(32, 24));
    // The items are offered as the curve allows at the moment the menu opens.
    connect(m_reshapeMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : m_reshapeMenu->actions())
            item->setEnabled(validateUserInterfaceItem(item));
    });

    onEntry(m_rightHandle, &Spline1DEditor::onRightControlPointChanged);
    onEntry(m_rightAngle, &Spline1DEditor::onRightControlPointChanged);
    onEntry(m_leftHandle, &Spline1DEditor::onLeftControlPointChanged);
    onEntry(m_leftAngle, &Spline1DEditor::onLeftControlPointChanged);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(PropertyBar_text("FE_LeftHandle"), this), 0, 0);
    grid->addWidget(m_leftHandle, 0, 1);
    grid->addWidget(new QLabel(PropertyBar_text("FE_Angle"), this), 0, 2);
    grid->addWidget(m_leftAngle, 0, 3);
    grid->addWidget(new QLabel(PropertyBar_text("FE_RightHandle"), this), 1, 0);
    grid->addWidget(m_rightHandle, 1, 1);
    grid->addWidget(new QLabel(PropertyBar_text("FE_Angle"), this), 1, 2);
    grid->addWidget(m_rightAngle, 1, 3);
    grid->addWidget(new QLabel(PropertyBar_text("FE_CurveKind"), this), 0, 4);
    grid->addWidget(m_curveTypeSwitch, 0, 5);
    grid->addWidget(new QLabel(PropertyBar_text("FE_Reshape"), this), 1, 4);
    grid->addWidget(m_reshape, 1, 5, Qt::AlignLeft);
    controlsLayout()->addLayout(grid);
}

Spline1DEditor::~Spline1DEditor() = default;

// ---- preparation ----

void Spline1DEditor::awakeFromNib()
{
    // With no level, SplineEditor_getFunction is skipped, and start, velocityBased and the name
    // keep their initial values.
    m_level = EditedLevel(m_type);
    int32_t start = 0;
    int32_t current = 0;
    int32_t velocityBased = 0;
    UT_String name;
    // The fetch runs inside the world path's build because the services take a cairo context; the
    // bounds read below come from that path.
    m_view->worldPath().build([&](cairo_t* cr) {
        if (m_level)
            SplineEditor_getFunction(m_level, UT_Shell_currentSettingsMgr(), m_type, cr, &start, &current,
                                     &m_functionCopy, &m_adapter, &name, &velocityBased);
    });
    m_startFrame = start;
    loadReshapeImages();
    // Tag 0 is chosen first; the velocity case below switches to tag 1.
    setReshape(reshapeItem(0));
    const QRectF b = m_view->worldPath().controlPointBounds();

    QString unit;
    if (IsAngleCurve(m_type)) {
        // Flag value 1 means radians: the view stops showing degrees and values scale by pi/180,
        // so a stored 90 shows as about 1.5708; in degrees the factor is set to 1.
        const bool radians = PR_Scene_GetFlag() == 1;
        m_view->setUseAngle(!radians);
        m_unitFactor = radians ? float(M_PI / 180) : 1.0f;
        unit = PropertyBar_text(radians ? "FE_Radians" : "FE_Degrees");
    }
    m_view->setUnitFactor(m_unitFactor);
    // Types outside 0 to 4 get no unit from the table and an empty curve part in the title.
    const bool knownType = m_type >= 0 && m_type <= kEditFieldOfView;
    if (knownType && kEditedCurveRows[m_type].unitKey)
        unit = PropertyBar_text(kEditedCurveRows[m_type].unitKey);
    if (m_type == kEditVelocity)
        unit = QStringLiteral("%");
    m_title->setText(unit);
    setEditorTitle("FE_FunctionEditor", knownType ? PropertyBar_text(kEditedCurveRows[m_type].titleKey) : QString(),
             QString::fromUtf8(name.c_str()));

    // Only scale curves can switch between the spline form and the velocity-based form; a
    // velocity-based one opens on index 1 and without control points.
    m_curveTypeSwitch->setEnabled(IsScaleCurve(m_type));
    m_curveTypeSwitch->setCurrentIndex(IsScaleCurve(m_type) && velocityBased ? 1 : 0);
    m_view->setUseControlPoints(!(IsScaleCurve(m_type) && velocityBased));
    // The least range is in stored units, as the curve's bounds are; the
    // view shows both in display units.
    QRectF least;
    switch (m_type) {
    case kEditVelocity:
        // Velocity always shows 0 to 100 percent: bounds whose values reach only 80 are widened to
        // a height of 100.
        least = QRectF(b.x(), 0, b.width(), 100);
        setReshape(reshapeItem(1));
        break;
    case kEditRotation: least = QRectF(b.x(), b.y(), b.width(), 360); break;
    case kEditFieldOfView: least = QRectF(b.x(), 0, b.width(), 150); break;
    // Other curves get at least 4 stored units of height centred on the curve: a flat curve at
    // value 1 shows -1 to 3.
    default: least = QRectF(b.x(), b.y() + b.height() / 2 - 2, b.width(), 4); break;
    }
    // The union keeps the whole curve visible and still guarantees the least range.
    m_view->updateFunction(b.united(least));
    showFromStart();
}

// ---- fields ----

void Spline1DEditor::updateValues()
{
    const QPointF s = m_view->selection();
    const int n = m_view->pointNumber();
    // The view's x counts from the curve's start at 0 and the field shows frames from 1: selection
    // x 9.6 with start frame 10 shows 10 + 10 + 1 = 21.
    m_funcX->setText(QString::number(std::lround(s.x()) + m_startFrame + 1));
    const double value = m_adapter ? SplineEditor_evaluate(m_adapter, float(s.x())) : 0.0;
    m_funcY->setText(fieldNumber(value * m_unitFactor));
    // The value field is editable only when a key is selected; pointNumber -1 is the off-key case,
    // in which adding a point is allowed instead.
    setControl(m_funcY, n != -1 && m_adapter);
    const int count = m_adapter ? SplineEditor_getKeyCount(m_adapter) : 0;
    m_addPoint->setEnabled(n == -1 && m_adapter);
    // The first and last keys cannot be removed: with 5 keys only indices 1 to 3 qualify.
    m_removePoint->setEnabled(n > 0 && n < count - 1);
    updateControlValues(n);
}

void Spline1DEditor::updateControlValues(int n)
{
    const int count = m_adapter ? SplineEditor_getKeyCount(m_adapter) : 0;
    const bool handles = m_view->useControlPoints() && m_adapter;
    // When applies is false, both fields are disabled and cleared.
    auto show = [&](QLineEdit* length, QLineEdit* angle, bool applies, bool incoming) {
        setControl(length, applies);
        setControl(angle, applies);
        if (!applies) {
            length->clear();
            angle->clear();
            return;
        }
        float dx = 0, dy = 0;
        if (incoming)
            SplineEditor_getIncomingHandleOffset(m_adapter, n, &dx, &dy);
        else
            SplineEditor_getOutgoingHandleOffset(m_adapter, n, &dx, &dy);
        // Both the length and the angle see the handle as drawn, in display
        // units, so that typing back what is shown leaves the handle put.
        const double dyShown = double(dy) * m_unitFactor;
        length->setText(fieldNumber(std::hypot(double(dx), dyShown)));
        // The angle is the negated atan2 in degrees: a displayed offset of (3, -4) shows length 5
        // and angle about 53.13.
        angle->setText(fieldNumber(-std::atan2(dyShown, double(dx)) * 180 / M_PI));
    };
    // The first key has no incoming handle and the last no outgoing one, so with count keys the
    // left fields apply for n from 1 to count - 1 and the right fields for 0 to count - 2.
    show(m_leftHandle, m_leftAngle, handles && n > 0 && n < count, true);
    show(m_rightHandle, m_rightAngle, handles && n > -1 && n < count - 1, false);
}

// ---- edits ----

void Spline1DEditor::moveKeyPointTo(float value)
{
    const int n = m_view->pointNumber();
    // A zero factor returns early because the limit below divides by it.
    if (!m_adapter || n < 0 || m_unitFactor == 0)
        return;
    // The limit is in stored units so that the displayed value stays within kEditValueLimit: in
    // radians (factor about 0.01745) a stored value can reach about 57.3 million.
    const double limit = kEditValueLimit / std::fabs(m_unitFactor);
    float v = float(std::clamp(double(value), -limit, limit));
    // v is passed by address and read back after the call, and the returned x places the
    // selection.
    const float x = SplineEditor_setKeyValue(m_adapter, n, &v);
    updateFunctionForPoint(n);
    m_view->setSelection(x, v);
    m_funcY->setText(fieldNumber(double(v) * m_unitFactor));
    m_funcY->setModified(false);
    updateControlValues(n);
}

void Spline1DEditor::moveControlPoint(int handle, QPointF world, int constraint)
{
    const int n = m_view->pointNumber();
    if (!m_adapter || n < 0 || m_unitFactor == 0)
        return;
    const double limit = kEditValueLimit / std::fabs(m_unitFactor);
    world.setY(std::clamp(world.y(), -limit, limit));
    // Handle 1 picks one side and any other value picks 0; world y is clamped in stored units, as
    // a key value is.
    SplineEditor_moveHandle(m_adapter, n, handle == 1 ? 1 : 0, float(world.x()), float(world.y()), constraint);
    updateFunctionForPoint(n);
    updateControlValues(n);
}

void Spline1DEditor::moveHandleFromFields(int handle, QLineEdit* lengthField, QLineEdit* angleField)
{
    if (m_unitFactor == 0)
        return;
    const QPointF s = m_view->selection();
    // The length is held between 0 and the limit, and an unreadable field counts as 0.
    const double length = std::clamp(EditorFieldValue(lengthField), 0.0, kEditValueLimit);
    const double angle = EditorFieldValue(angleField);
    double theta;
    if (handle == 0) {
        // Handle 0, the right one, points forward, so its angle is held to -90..90 degrees: typing
        // 120 becomes 90, which is theta -90.
        theta = -std::clamp(angle, -90.0, 90.0);
    } else {
        // Handle 1, the left one, points backward: the magnitude is held to 90..270 and a positive
        // angle gives a negative theta, so typing 135 gives theta -135 degrees, which displays
        // back as 135.
        const double c = std::clamp(std::fabs(angle), 90.0, 270.0);
        theta = angle > 0 ? -c : c;
    }
    theta *= M_PI / 180;
    // The y offset is divided by the factor to turn the displayed length back into stored units,
    // the inverse of updateControlValues.
    moveControlPoint(handle,
                     QPointF(s.x() + length * std::cos(theta), s.y() + length * std::sin(theta) / m_unitFactor), 0);
}

// The right fields drive handle 0 and the left fields handle 1; each slot reads both of its fields
// again.
void Spline1DEditor::onRightControlPointChanged() { moveHandleFromFields(0, m_rightHandle, m_rightAngle); }

void Spline1DEditor::onLeftControlPointChanged() { moveHandleFromFields(1, m_leftHandle, m_leftAngle); }

QRectF Spline1DEditor::rectForControlPoint(int handle)
{
    const int n = m_view->pointNumber();
    if (!m_adapter || n < 0)
        return {};
    const QRectF w = m_view->worldBBox();
    // The default limits span the world box's width and three times its height, from one height
    // below to two above; they are passed by address for the service to adjust.
    float x0 = float(w.x()), y0 = float(w.y() - w.height());
    float x1 = float(w.x() + w.width()), y1 = float(w.y() + 2 * w.height());
    SplineEditor_getHandleLimits(m_adapter, n, handle == 1 ? 1 : 0, &x0, &y0, &x1, &y1);
    // y is scaled into display units and x is returned unscaled.
    return QRectF(x0, double(y0) * m_unitFactor, double(x1) - x0, (double(y1) - y0) * m_unitFactor);
}

void Spline1DEditor::updateFunction() { updateFunctionForPoint(-1); }

void Spline1DEditor::updateFunctionForPoint(int)
{
    const bool handles = m_view->useControlPoints();
    BuildEditedPath(m_view->worldPath(), m_adapter, handles);
    // The world only grows while editing: the view holds still under a drag.
    m_view->updateFunction(m_view->worldPath().controlPointBounds().united(m_view->worldBBox()));
}

void Spline1DEditor::onCurveTypeChanged()
{
    // Only a scale curve that was fetched can switch form.
    if (!IsScaleCurve(m_type) || !m_adapter)
        return;
    const int kind = m_curveTypeSwitch->currentIndex();
    const bool handles = m_view->useControlPoints();
    // Only a real change of form converts the curve, and passing the addresses of both curves lets
    // the service replace them; picking the current form returns without touching anything.
    if (kind == 0 && !handles) {
        m_view->setUseControlPoints(true);
        SplineEditor_changeCurveType(m_level, 0, &m_functionCopy, &m_adapter);
    } else if (kind == 1 && handles) {
        m_view->setUseControlPoints(false);
        SplineEditor_changeCurveType(m_level, 1, &m_functionCopy, &m_adapter);
    } else {
        return;
    }
    BuildEditedPath(m_view->worldPath(), m_adapter, kind == 0);
    // Unlike updateFunctionForPoint, this resets the world box to the converted curve's bounds
    // instead of growing it.
    m_view->updateFunction(m_view->worldPath().controlPointBounds());
    m_view->setSelection(float(m_view->selection().x()) + float(m_startFrame));
    updateValues();
    // A velocity-based curve shows tag 0, the only reshape item validateUserInterfaceItem enables
    // for it.
    if (kind == 1)
        setReshape(reshapeItem(0));
}

// ---- reshape ----

QAction* Spline1DEditor::reshapeItem(int tag) const
{
    const QList<QAction*> items = m_reshapeMenu->actions();
    // An out-of-range tag gives null, which setReshape ignores.
    return tag >= 0 && tag < items.size() ? items[tag] : nullptr;
}

// The tag is kept as a dynamic property on the button; before the first setReshape it reads as 0.
int Spline1DEditor::reshapeTag() const { return m_reshape->property("tag").toInt(); }

void Spline1DEditor::loadReshapeImages()
{
    for (int tag = 0; tag < kReshapeItems; ++tag) {
        QIcon icon;
        // A missing image leaves that state out of the icon; the item still gets an icon.
        if (std::optional<QImage> up = ShellNamedImage(kReshapeImages[tag][0]))
            icon.addPixmap(QPixmap::fromImage(*up), QIcon::Normal, QIcon::Off);
        if (std::optional<QImage> chosen = ShellNamedImage(kReshapeImages[tag][1]))
            icon.addPixmap(QPixmap::fromImage(*chosen), QIcon::Normal, QIcon::On);
        reshapeItem(tag)->setIcon(icon);
    }
}

void Spline1DEditor::setReshape(QAction* item)
{
    if (!item)
        return;
    // The previous item is unchecked first, so only one item stays checked.
    if (QAction* shown = reshapeItem(reshapeTag()))
        shown->setChecked(false);
    item->setChecked(true);
    m_reshape->setIcon(item->icon());
    m_reshape->setProperty("tag", item->data().toInt());
    m_reshape->setToolTip(item->text());
}

bool Spline1DEditor::validateUserInterfaceItem(QAction* item) const
{
    if (!item)
        return false;
    // Tag 0 is offered for every curve but velocity; the other tags need the control-point form,
    // so a velocity-based scale curve offers only tag 0.
    if (item->data().toInt() == 0)
        return m_type != kEditVelocity;
    return m_view->useControlPoints();
}

void Spline1DEditor::onReshape(QAction* item)
{
    if (!item || !m_adapter || !validateUserInterfaceItem(item))
        return;
    const int tag = item->data().toInt();
    // Choosing the item already shown checks it again, because triggering a checkable action
    // toggles it off.
    if (tag != reshapeTag())
        setReshape(item);
    else
        item->setChecked(true);
    // Command (Ctrl) reshapes every segment of the curve.
    const bool all = GetKeyState(VK_COMMAND) < 0;
    const int n = m_view->pointNumber();
    const float x = float(m_view->selection().x());
    SplineEditor_reshape(m_adapter, n, x, tag, all ? 1 : 0);
    updateFunctionForPoint(n);
    const float value = SplineEditor_evaluate(m_adapter, x);
    // The selection moves onto the reshaped curve at the same x in stored units; only the field
    // shows display units.
    m_view->setSelection(x, value);
    m_funcY->setText(fieldNumber(double(value) * m_unitFactor));
    updateControlValues(n);
}

// ---- ending ----

void Spline1DEditor::onOK()
{
    // When endEditing fails, the dialog stays open and beeps.
    if (!endEditing()) {
        QApplication::beep();
        return;
    }
    stopModal(kOK);
    // The working curve is deleted only when it is a separate object from the copy, so the copy
    // survives to be handed on.
    if (m_adapter != m_functionCopy)
        SplineEditor_deleteFunction(m_adapter);
    m_adapter = nullptr;
    // The document's command takes the copy.
    CFunctionBase* edited = std::exchange(m_functionCopy, nullptr);
    // With a null copy no change is sent.
    if (edited)
        SplineEditor_changeFunction(EditedAnimationSet(), m_level, m_type, edited, nullptr);
}

void Spline1DEditor::onCancel()
{
    // The base cancel runs first, and then both curves are released.
    SplineEditorController::onCancel();
    releaseFunctions();
}
