/*
 * Modal editor for one axis of the selected peg's motion or pivot path. awakeFromNib fetches the
 * axis as a curve through SplineEditor_get3DFunction, which also hands back a saved copy of the
 * path (m_pathCopy), an adapter for the axis and the peg offset. Edits go through the adapter into
 * the peg's live path, and rebuildPath redraws the view from the adapter. Changing axis drops the
 * adapter and fetches a new one while m_pathCopy stays, so one session spans every axis. On OK,
 * Cancel or destruction the adapter is deleted, then restoreUneditedPath swaps the saved state
 * back into the peg; OK passes the edited state to SplineEditor_changeFunction, Cancel and the
 * destructor delete it.
 */
#include "ColorUI/Spline3DEditor.h"

#include "ColorUI/CurveEditorLaunch.h"
#include "ColorUI/EditorView.h"
#include "ColorUI/PathAxisUnits.h"
#include "ColorUI/PropertyBarText.h"
#include "CurveEditing/SplineEditorBridge.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/PropertyTabUnits.h"

#include "Curves/C3DFunction.h"
#include "Curves/C3DFunctionAdapter.h"
#include "Curves/SplineEditor.h"
#include "Document/CCorvaneDocImp.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/UT_ShellHooks.h"
#include "String/UT_String.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int32_t kEditMotionPath = 5;
constexpr int32_t kEditPivotPath = 6;
// Typed and dragged positions beyond this many shown units are slips.
constexpr double kPositionLimit = 32000;

// Null when there is no current document or it has no implementation object.
CAnimationSetObj* PathEditedAnimationSet()
{
    CCorvaneDoc* document = CCorvaneApp_currentDocument();
    return document && document->docImp() ? document->docImp()->GetAnimationSet() : nullptr;
}

// Columns and axes differ: column 0 (N/S) is axis 1 and column 1 (E/W) is axis 0. Any other
// column, such as -1 from checkedId when no button is checked, keeps the current axis.
int32_t PathAxisOfColumn(int column, int32_t current)
{
    switch (column) {
    case Spline3DEditor::kNorthSouthColumn: return 1;
    case Spline3DEditor::kEastWestColumn: return 0;
    case Spline3DEditor::kFrontBackColumn: return 2;
    default: return current;
    }
}

// An unknown axis gives -1, for which QButtonGroup::button returns null, so awakeFromNib then
// checks no button.
int PathColumnOfAxis(int32_t axis)
{
    switch (axis) {
    case 0: return Spline3DEditor::kEastWestColumn;
    case 1: return Spline3DEditor::kNorthSouthColumn;
    case 2: return Spline3DEditor::kFrontBackColumn;
    default: return -1;
    }
}

} // namespace

std::unique_ptr<Spline3DEditor> Spline3DEditor::editorWithNibName(const std::string& name, int32_t type,
                                                                   int32_t initialAxis, QWidget* parent)
{
    auto editor = std::make_unique<Spline3DEditor>(name, type, initialAxis, parent);
    // The path, adapter and units are fetched here, so the editor must be awoken before runModal.
    editor->awakeFromNib();
    return editor;
}

int Spline3DEditor::run(int32_t type, int32_t initialAxis)
{
    std::unique_ptr<Spline3DEditor> editor = editorWithNibName("Spline3DEditor", type, initialAxis);
    // The unique_ptr deletes the editor when run returns; if neither OK nor Cancel released
    // m_pathCopy, the destructor restores the path then.
    return editor->runModal();
}

Spline3DEditor::Spline3DEditor(const std::string& name, int32_t type, int32_t initialAxis, QWidget* parent)
    : SplineEditorController(name, type, parent), m_lockInTime(new QCheckBox(PropertyBar_text("FE_LockInTime"), this)),
      m_dirButtonsMatrix(new QButtonGroup(this)), m_curAxis(initialAxis)
{
    auto* row = new QHBoxLayout;
    const QString names[3] = {tr("N/S"), tr("E/W"), tr("F/B")};
    for (int column = 0; column < 3; ++column) {
        auto* button = new QPushButton(names[column], this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Each button's id is its column, matching the Column enum and what checkedId returns.
        m_dirButtonsMatrix->addButton(button, column);
        row->addWidget(button);
    }
    m_dirButtonsMatrix->setExclusive(true);
    // idClicked fires on user clicks only, so checking a button in awakeFromNib does not call
    // onProjectionChanged.
    connect(m_dirButtonsMatrix, &QButtonGroup::idClicked, this, [this] { onProjectionChanged(); });
    row->addSpacing(16);
    row->addWidget(m_lockInTime);
    row->addStretch();
    connect(m_lockInTime, &QCheckBox::clicked, this, [this] { onLockInTime(); });
    controlsLayout()->addLayout(row);
    // A path axis has no handles to show.
    m_view->setUseControlPoints(false);
}

Spline3DEditor::~Spline3DEditor()
{
    // Dropped without OK or Cancel: the live path must not keep the session.
    if (m_pathCopy) {
        // The adapter is released before the saved path is swapped back, the same order onOK and
        // onCancel keep.
        if (m_adapter)
            SplineEditor_deleteFunction(m_adapter);
        m_adapter = nullptr;
        restoreUneditedPath();
        delete m_pathCopy;
        m_pathCopy = nullptr;
        notifySceneViews();
    }
}

// ---- preparation ----

void Spline3DEditor::awakeFromNib()
{
    m_peg = PropertyBar_selectedPeg();
    int32_t start = 0;
    int32_t current = 0;
    UT_String name;
    C3DFunctionAdapter* adapter = nullptr;
    // Only this first fetch asks for the start and current frames, the saved path copy and the
    // name; later fetches in onProjectionChanged pass null for them so the copy taken at opening
    // stays.
    m_view->worldPath().build([&](cairo_t* cr) {
        if (m_peg)
            SplineEditor_get3DFunction(m_peg, UT_Shell_currentSettingsMgr(), m_type, m_curAxis, cr, &start, &current,
                                       &m_pathCopy, &adapter, &name, &m_pegOffset);
    });
    m_adapter = adapter;
    // View x counts from the start frame: the shown frame is round(x) + m_startFrame + 1.
    m_startFrame = start;

    if (m_type == kEditPivotPath) {
        // The pivot turns in the plane: it has no depth, and its keys no time
        // of their own.
        QAbstractButton* depth = m_dirButtonsMatrix->button(kFrontBackColumn);
        m_dirButtonsMatrix->removeButton(depth);
        depth->hide();
        m_lockInTime->hide();
    }
    const char* titleKey = m_type == kEditMotionPath ? "FE_MotionPath" : m_type == kEditPivotPath ? "FE_PivotPoint" : "";
    setEditorTitle("FE_1DEditor", PropertyBar_text(titleKey), QString::fromUtf8(name.c_str()));
    if (QAbstractButton* button = m_dirButtonsMatrix->button(PathColumnOfAxis(m_curAxis)))
        button->setChecked(true);

    // Units come first because fitWorldToPath divides by m_unitFactor.
    showAxisUnits();
    fitWorldToPath();
    showFromStart();
}

void Spline3DEditor::showAxisUnits()
{
    const int32_t mode = PR_Scene_GetMode();
    m_view->setPositiveLabel(QString::fromLatin1(PathAxis_positiveSuffix(m_curAxis)),
                             QString::fromLatin1(PathAxis_negativeSuffix(m_curAxis)));
    // m_unitFactor turns stored values into shown units; the peg offset is scaled by it too.
    m_unitFactor = float(PathAxis_displayFactor(mode, m_curAxis));
    m_view->setUnitFactor(m_unitFactor);
    m_title->setText(PropertyBar_text(PathAxis_unitCaptionKey(mode)));
    m_view->setPegOffset(m_pegOffset * m_unitFactor);
}

void Spline3DEditor::fitWorldToPath()
{
    const QRectF b = m_view->worldPath().controlPointBounds();
    const double f = m_unitFactor;
    // The added band is 4 shown units high around the path's middle. Example: factor 2 and a flat
    // path at y 10 add y 9 to 11, which shows as 4 units.
    m_view->updateFunction(b.united(QRectF(b.x(), b.y() + b.height() / 2 - 2 / f, b.width(), 4 / f)));
}

// ---- axis and fields ----

void Spline3DEditor::onProjectionChanged()
{
    m_curAxis = PathAxisOfColumn(m_dirButtonsMatrix->checkedId(), m_curAxis);
    if (m_adapter)
        SplineEditor_deleteFunction(m_adapter);
    m_adapter = nullptr;
    C3DFunctionAdapter* adapter = nullptr;
    // Reset before the fetch so that with no peg, where nothing fills it, the offset stays 0.
    m_pegOffset = 0;
    // The saved path stays: OK and Cancel cover every axis of the session.
    m_view->worldPath().build([&](cairo_t* cr) {
        if (m_peg)
            SplineEditor_get3DFunction(m_peg, UT_Shell_currentSettingsMgr(), m_type, m_curAxis, cr, nullptr,
                                       nullptr, nullptr, &adapter, nullptr, &m_pegOffset);
    });
    m_adapter = adapter;
    showAxisUnits();
    fitWorldToPath();
    // selection() gives view x, while the one-argument setSelection takes a frame counted with the
    // start frame, as the tabs pass it, so the start frame is added back to keep the same frame.
    m_view->setSelection(float(m_view->selection().x()) + float(m_startFrame));
    m_view->centerFunction();
    updateValues();
    // Posts the checked column so that a Spline3DTabView observing in its edit call switches to
    // the same axis.
    NSNotificationCenterRef::defaultCenter().postNotificationName(
        kCurveEditorProjectionChanged, m_dirButtonsMatrix,
        {{kCurveEditorProjectionColumnKey, PlistValue(m_dirButtonsMatrix->checkedId())}});
}

void Spline3DEditor::updateValues()
{
    const QPointF s = m_view->selection();
    const int n = m_view->pointNumber();
    const int count = m_adapter ? SplineEditor_getKeyCount(m_adapter) : 0;
    // Frames show 1-based: view x 0 with start frame 10 shows 11.
    m_funcX->setText(QString::number(std::lround(s.x()) + m_startFrame + 1));
    const double value = m_adapter ? SplineEditor_evaluate(m_adapter, float(s.x())) : 0.0;
    // The shown value is (curve value + peg offset) × unit factor. Example: value 3, offset 1,
    // factor 2 shows 8.
    m_funcY->setText(fieldNumber((value + m_pegOffset) * m_unitFactor));
    setControl(m_funcY, n != -1 && m_adapter);
    m_addPoint->setEnabled(n == -1 && m_adapter);
    // Only interior keys can be removed; with two keys or fewer the button stays disabled.
    m_removePoint->setEnabled(n > 0 && n < count - 1);
    // The ends of a motion path are always at their frames.
    const bool interior = m_type == kEditMotionPath && n > 0 && n < count - 1;
    m_lockInTime->setEnabled(interior);
    // Interior motion-path keys show their own lock state. Ends, and every pivot-path key, show
    // the disabled box checked whenever a key is selected, and unchecked when none is.
    m_lockInTime->setChecked(interior ? SplineEditor_isLockedInTime(m_adapter, n) : n != -1);
}

bool Spline3DEditor::shouldEnforceControlPointColorForPoint(int keyPoint)
{
    // Only interior motion-path keys that are not locked in time get the enforced colour.
    if (m_type != kEditMotionPath || !m_adapter || keyPoint <= 0 || keyPoint >= SplineEditor_getKeyCount(m_adapter) - 1)
        return false;
    return !SplineEditor_isLockedInTime(m_adapter, keyPoint);
}

// ---- edits ----

void Spline3DEditor::moveKeyPointTo(float value)
{
    const int n = m_view->pointNumber();
    if (!m_adapter || n < 0 || n >= SplineEditor_getKeyCount(m_adapter))
        return;
    // The limit is turned into stored units. Example: factor 2 gives ±16000 stored for the 32000
    // shown.
    const double limit = kPositionLimit / m_unitFactor;
    float v = float(std::clamp(double(value), -limit, limit));
    SplineEditor_setKeyValue(m_adapter, n, &v);
    rebuildPath();
    // The world only grows while editing: the view holds still under a drag.
    m_view->updateFunction(m_view->worldPath().controlPointBounds().united(m_view->worldBBox()));
    const OnlyViewPath& path = m_view->worldPath();
    // Key n's frame is read from element 2n of the rebuilt path; if the path is shorter, the
    // selection keeps its x.
    const double x = 2 * n < path.count() ? path.at(2 * n).endPoint().x() : m_view->selection().x();
    m_view->setSelection(float(x), v);
    m_funcX->setText(QString::number(std::lround(x) + m_startFrame + 1));
    m_funcY->setText(fieldNumber((double(v) + m_pegOffset) * m_unitFactor));
    // Marks the text as set by code, so it does not read as a pending typed edit.
    m_funcY->setModified(false);
}

void Spline3DEditor::onMouseUp()
{
    // The scene views redraw once the drag ends, not at every step of it.
    notifySceneViews();
}

void Spline3DEditor::onMoveKeyPoint()
{
    bool ok = false;
    // The C locale reads a dot as the decimal point, whatever the system locale.
    const double typed = QLocale::c().toDouble(m_funcY->text(), &ok);
    if (!ok || !std::isfinite(typed) || !m_adapter)
        return;
    const double current = SplineEditor_evaluate(m_adapter, float(m_view->selection().x()));
    const double shown = (current + m_pegOffset) * m_unitFactor;
    // The field shows four decimals: the number it showed, typed back, is
    // the key's own value and must not move it by the rounding.
    if (std::fabs(typed - shown) < 0.5e-4) {
        m_funcY->setText(fieldNumber(shown));
        m_funcY->setModified(false);
        return;
    }
    // Clamped in shown units, then turned back into stored units. Example: typed 8, factor 2 and
    // offset 1 give 8/2 − 1 = 3.
    moveKeyPointTo(float(std::clamp(typed, -kPositionLimit, kPositionLimit) / m_unitFactor - m_pegOffset));
    // A typed edit has no mouse-up, so the scene views are told at once.
    notifySceneViews();
}

void Spline3DEditor::updateFunction()
{
    rebuildPath();
    notifySceneViews();
    // The world only grows, as in moveKeyPointTo.
    m_view->updateFunction(m_view->worldPath().controlPointBounds().united(m_view->worldBBox()));
}

void Spline3DEditor::onLockInTime()
{
    const int n = m_view->pointNumber();
    if (!m_adapter || n < 0 || n >= SplineEditor_getKeyCount(m_adapter)) {
        updateValues();
        return;
    }
    float frame = 0;
    // The bridge writes the key's frame, counted from the start frame, into frame; the selection
    // then follows the key to that frame.
    SplineEditor_setLockInTime(m_adapter, n, &frame, m_lockInTime->isChecked() ? 1 : 0);
    updateFunction();
    m_view->setSelection(frame + float(m_startFrame));
    updateValues();
}

void Spline3DEditor::rebuildPath()
{
    m_view->worldPath().build([&](cairo_t* cr) {
        if (m_adapter)
            SplineEditor_build3DCurvePath(static_cast<C3DFunctionAdapter*>(m_adapter), cr);
    });
}

void Spline3DEditor::notifySceneViews() { SplineEditor_notifyPathChanged(PathEditedAnimationSet(), m_peg); }

void Spline3DEditor::restoreUneditedPath()
{
    // Exchanges the live path and the copy, so afterwards m_pathCopy holds the edited state.
    if (m_peg && m_pathCopy)
        SplineEditor_swapPath(m_peg, m_type, &m_pathCopy);
}

// ---- ending ----

void Spline3DEditor::onOK()
{
    if (!endEditing()) {
        // When endEditing fails, the editor stays open and nothing is applied.
        QApplication::beep();
        return;
    }
    stopModal(kOK);
    if (m_adapter)
        SplineEditor_deleteFunction(m_adapter);
    m_adapter = nullptr;
    restoreUneditedPath();
    // The document's command takes the edited path.
    if (C3DFunction* edited = std::exchange(m_pathCopy, nullptr))
        SplineEditor_changeFunction(PathEditedAnimationSet(), m_peg, m_type, nullptr, edited);
}

void Spline3DEditor::onCancel()
{
    SplineEditorController::onCancel();
    if (m_adapter)
        SplineEditor_deleteFunction(m_adapter);
    m_adapter = nullptr;
    // Without a copy nothing was fetched, so there is no path to restore.
    if (!m_pathCopy)
        return;
    restoreUneditedPath();
    notifySceneViews();
    // The copy holds the edits after the swap and is discarded.
    delete std::exchange(m_pathCopy, nullptr);
}
