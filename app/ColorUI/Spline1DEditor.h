#pragma once

#include "ColorUI/SplineEditorController.h"

#include <memory>

class AS_DopeSheetLevelObj;
class PopupButton;
class QAction;
class QComboBox;
class QMenu;

// The modal editor of one value curve of the selected peg or camera (type
// 0 vertical scale, 1 horizontal scale, 2 velocity, 3 rotation, 4 field of
// view). It edits a private copy through an adapter in editing units; OK
// hands the copy to the document as one undo step, Cancel or closing the
// window throws it away, so the document's curve never sees the session.
class Spline1DEditor : public SplineEditorController {
    Q_OBJECT
public:
    // The reshape menu's items, by tag.
    static constexpr int kReshapeItems = 8;

    // A filled editor, ready to run.
    static std::unique_ptr<Spline1DEditor> editorWithNibName(const std::string& name, int32_t type,
                                                             QWidget* parent = nullptr);
    // Opens the editor on curve type 0-4 of the selection and runs it.
    static int run(int32_t type);

    Spline1DEditor(const std::string& name, int32_t type, QWidget* parent = nullptr);
    ~Spline1DEditor() override;

    void awakeFromNib() override;
    void updateValues() override;
    QRectF rectForControlPoint(int handle) override;
    void updateFunction() override;
    void moveKeyPointTo(float value) override;
    void moveControlPoint(int handle, QPointF world, int constraint) override;

    void loadReshapeImages();
    void setReshape(QAction* item);
    void updateControlValues(int keyNumber);
    void updateFunctionForPoint(int keyNumber);
    void onCurveTypeChanged();
    void onReshape(QAction* item);
    bool validateUserInterfaceItem(QAction* item) const;
    void onLeftControlPointChanged();
    void onRightControlPointChanged();

    QLineEdit* rightHandleField() const { return m_rightHandle; }
    QLineEdit* rightAngleField() const { return m_rightAngle; }
    QLineEdit* leftHandleField() const { return m_leftHandle; }
    QLineEdit* leftAngleField() const { return m_leftAngle; }
    QComboBox* curveTypeSwitch() const { return m_curveTypeSwitch; }
    PopupButton* reshapeButton() const { return m_reshape; }
    QMenu* reshapeMenu() const { return m_reshapeMenu; }
    QAction* reshapeItem(int tag) const;
    // The tag of the item the reshape button shows.
    int reshapeTag() const;

public slots:
    void onOK() override;
    void onCancel() override;

private:
    void moveHandleFromFields(int handle, QLineEdit* lengthField, QLineEdit* angleField);

    QLineEdit* m_rightHandle;
    QLineEdit* m_rightAngle;
    QLineEdit* m_leftHandle;
    QLineEdit* m_leftAngle;
    QComboBox* m_curveTypeSwitch;
    PopupButton* m_reshape;
    QMenu* m_reshapeMenu;
    AS_DopeSheetLevelObj* m_level = nullptr;
};
