#pragma once

#include "ColorUI/EditorViewController.h"
#include "Shell/DialogController.h"

#include <cstdint>

class CFunctionBase;
class EditorView;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class SplineScrollView;

// What the curve editor dialogs share: the curve view in its scroll area
// with its tools, the selected frame and value, adding and removing keys,
// and the curve they edit. The base answers the view's requests with
// nothing; each editor gives them their meaning for its curve.
class SplineEditorController : public DialogController, public EditorViewController {
    Q_OBJECT
public:
    SplineEditorController(const std::string& name, int32_t type, QWidget* parent = nullptr);
    ~SplineEditorController() override;

    // Fills the dialog once it is built: the curve, the view and the fields.
    virtual void awakeFromNib() {}

    // Editable, selectable and enabled, or none of them; an enabled control
    // hands Tab on to the curve view.
    void setControl(QWidget* control, bool enabled);

    void updateValues() override {}
    void onMouseUp() override {}
    bool shouldEnforceControlPointColorForPoint(int) override { return false; }
    QRectF rectForControlPoint(int) override { return {}; }
    // Rebuilds the view's path from the edited curve.
    virtual void updateFunction() {}
    void moveKeyPointTo(float) override {}
    void moveControlPoint(int, QPointF, int) override {}
    void onAddPoint(EditorView* sender) override;
    void onRemovePoint(EditorView* sender) override;

    // The frame field's entry: selects that 1-based absolute frame.
    void onSetSelection();
    // The value field's entry, in display units.
    virtual void onMoveKeyPoint();

    EditorView* view() const { return m_view; }
    SplineScrollView* scrollView() const { return m_scrollView; }
    QLabel* titleField() const { return m_title; }
    QLineEdit* frameField() const { return m_funcX; }
    QLineEdit* valueField() const { return m_funcY; }
    QPushButton* addPointButton() const { return m_addPoint; }
    QPushButton* removePointButton() const { return m_removePoint; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QButtonGroup* tools() const { return m_tools; }
    int32_t type() const { return m_type; }
    int32_t startFrame() const { return m_startFrame; }
    float unitFactor() const { return m_unitFactor; }
    CFunctionBase* functionCopy() const { return m_functionCopy; }
    CFunctionBase* adapter() const { return m_adapter; }

public slots:
    // Escape and the window's own dismissals are Cancel.
    void reject() override { onCancel(); }

protected:
    // Return commits the field it is typed in and nothing more: OK is a click.
    void keyPressEvent(QKeyEvent* event) override;
    // Only the fields the user can edit must accept their texts.
    bool endEditing() override;
    // Where an editor adds its own controls, above the OK row.
    QBoxLayout* controlsLayout() const { return m_controls; }
    // Runs `action` when the user changed the field's text and left it.
    void onEntry(QLineEdit* field, void (SplineEditorController::*action)());
    template <class Editor> void onEntry(QLineEdit* field, void (Editor::*action)())
    {
        onEntry(field, static_cast<void (SplineEditorController::*)()>(action));
    }
    // Deletes the adapter when it is not the copy, then the copy.
    void releaseFunctions();
    // The window's title: the editor's name (a text key), the curve's title
    // and the element's name.
    void setEditorTitle(const char* editorKey, const QString& title, const QString& levelName);
    // The end of an editor's preparation: the curve shown from its start
    // frame, selected there, the keyboard in the view.
    void showFromStart();
    // A value as the fields show it: four decimals at most and no exponent,
    // so that the fields' validators accept every number they show.
    static QString fieldNumber(double value);

    EditorView* m_view;
    QLabel* m_title;
    QLineEdit* m_funcX;
    QLineEdit* m_funcY;
    QPushButton* m_addPoint;
    QPushButton* m_removePoint;
    CFunctionBase* m_functionCopy = nullptr;
    CFunctionBase* m_adapter = nullptr;
    int32_t m_type;
    int32_t m_startFrame = 0;
    float m_unitFactor = 1.0f;

private:
    SplineScrollView* m_scrollView;
    QButtonGroup* m_tools;
    QBoxLayout* m_controls;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
