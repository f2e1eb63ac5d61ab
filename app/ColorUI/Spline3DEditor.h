#pragma once

#include "ColorUI/SplineEditorController.h"

#include <memory>

class AS_PegLevelObj;
class C3DFunction;
class QCheckBox;

// The modal editor of one axis of the selected peg's motion path (type 5)
// or pivot path (type 6), as a curve of position against frames. It edits
// the peg's own path through an axis adapter, so the scene views follow the
// edits, and keeps the path as it was when it opened: OK puts that back and
// hands the edited path to the document as one undo step covering every
// axis edited; Cancel, or closing the window, puts it back.
class Spline3DEditor : public SplineEditorController {
    Q_OBJECT
public:
    // Columns of the axis buttons.
    enum Column { kNorthSouthColumn = 0, kEastWestColumn = 1, kFrontBackColumn = 2 };

    // A filled editor, ready to run, on an axis (0 east-west, 1 north-south,
    // 2 front-back).
    static std::unique_ptr<Spline3DEditor> editorWithNibName(const std::string& name, int32_t type,
                                                             int32_t initialAxis, QWidget* parent = nullptr);
    // Opens the editor on path type 5 or 6 of the selected peg and runs it.
    static int run(int32_t type, int32_t initialAxis);

    Spline3DEditor(const std::string& name, int32_t type, int32_t initialAxis, QWidget* parent = nullptr);
    ~Spline3DEditor() override;

    void awakeFromNib() override;
    void updateValues() override;
    void onMouseUp() override;
    bool shouldEnforceControlPointColorForPoint(int keyPoint) override;
    void updateFunction() override;
    void moveKeyPointTo(float value) override;
    // A path axis has no handles.
    void moveControlPoint(int, QPointF, int) override {}
    void onMoveKeyPoint() override;

    // Takes the axis of the checked axis button.
    void onProjectionChanged();
    void onLockInTime();

    QCheckBox* lockInTimeBox() const { return m_lockInTime; }
    QButtonGroup* dirButtons() const { return m_dirButtonsMatrix; }
    int32_t currentAxis() const { return m_curAxis; }
    float pegOffset() const { return m_pegOffset; }

public slots:
    void onOK() override;
    void onCancel() override;

private:
    // Labels, unit factor and caption of the current axis.
    void showAxisUnits();
    // The view's world rectangle from the path's bounds, at least four
    // shown units high.
    void fitWorldToPath();
    void rebuildPath();
    void notifySceneViews();
    // The live path takes back the state it had when the editor opened; the
    // edited state is left in m_pathCopy.
    void restoreUneditedPath();

    QCheckBox* m_lockInTime;
    QButtonGroup* m_dirButtonsMatrix;
    int32_t m_curAxis;
    float m_pegOffset = 0;
    // The path as it was when the editor opened, until OK or Cancel.
    C3DFunction* m_pathCopy = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
};
