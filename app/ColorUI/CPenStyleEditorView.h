/*
 * Declares the pen-style editor widget, which is both a QWidget and a CPenStyleEditorViewBridge,
 * so engine code that holds only the bridge can push pen values and refresh requests into it. The
 * bridge overrides OnUpdate, UpdateUI and SelectionChange only forward to the widget's own
 * onUpdatePenstyleEditor, updateUI and selectionChange, so both the engine path and the widget
 * path run the same code. The widget keeps its own copies of the minimum, maximum and smoothing
 * values beside the edits and sliders that show them. Its accessors hand those controls out
 * without giving up ownership of them.
 */
#pragma once

#include "Pens/CPenStyleEditorViewBridge.h"

#include <QWidget>

#include <cstdint>

class CAnimationSetObj;
class CPenStyleEditorViewImp;
class CUI_MaxSlider;
class PenSizeMatrix;
class PenStyleView;
class RoutedCommands;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

// The pen page of the colour inspector: the current pen's minimum and
// maximum size and smoothing, typed or by slider, and the project's pen
// presets. A slider drag is one "Edit Pen" step.
class CPenStyleEditorView : public QWidget, public CPenStyleEditorViewBridge {
    Q_OBJECT
public:
    // The edit, slider, button and menu pointers below get no default value here, so this
    // constructor must assign each one before any accessor or handler reads it.
    explicit CPenStyleEditorView(QWidget* parent = nullptr);
    ~CPenStyleEditorView() override;

    void setWorkingDoc(CAnimationSetObj* set);
    void updateUI(bool full);
    void enableEdition(bool enable);
    void selectionChange(bool notify);
    void penSelChanged();
    void minEditChanged(int value);
    void maxEditChanged(int value);
    void smoothEditChanged(int value);
    void minSliderChanged(int value);
    void maxSliderChanged(int value);
    void smoothSliderChanged(int value);
    // Shared by the edit and slider handlers to bring the other control of each pair in line with
    // the held value.
    void updateEditsSliders(bool fromMaxSlider, bool oneShot);
    void addPenSize();
    void removePenSize();
    void onRenamePen();
    // Const queries that report whether a preset command is possible, with no change to the
    // widget's state.
    bool canAddPen() const;
    bool canDeletePen() const;
    bool canRenamePen() const;
    void onUpdatePenstyleEditor(int mode, int minSize, int maxSize, int smooth);

    PenSizeMatrix* penSizeMatrix() const { return m_matrix; }
    CPenStyleEditorViewImp* getImp() const { return m_imp; }
    QLineEdit* editMin() const { return m_editMin; }
    QLineEdit* editMax() const { return m_editMax; }
    QLineEdit* editSmooth() const { return m_editSmooth; }
    CUI_MaxSlider* sliderMin() const { return m_sliderMin; }
    CUI_MaxSlider* sliderMax() const { return m_sliderMax; }
    CUI_MaxSlider* sliderSmooth() const { return m_sliderSmooth; }
    QLabel* sizeReference() const { return m_sizeReference; }
    QToolButton* menuButton() const { return m_buttonMenu; }
    QMenu* penMenu() const { return m_menu; }

    // CPenStyleEditorViewBridge
    void OnUpdate(int mode, int minSize, int maxSize, int smooth) override
    {
        // Engine updates enter here and take the same route as a direct call, so mode, minimum,
        // maximum and smoothing are handled in one place.
        onUpdatePenstyleEditor(mode, minSize, maxSize, smooth);
    }
    PenSizeMatrixImp* GetMatrixImp() override;
    int GetSelection() override;
    void UpdateUI(bool full) override { updateUI(full); }
    void SelectionChange(bool notify) override { selectionChange(notify); }

protected:
    // Installed on child widgets to see their events before those widgets handle them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `which` picks the value being changed, so the three typed edits share one body and the three
    // sliders share another.
    void typedSize(int which, int value);
    void slidSize(int which, int value);
    void validateMenu();
    // Sends or validates one of the preset commands through the routing layer.
    bool send(const char* action);
    bool validate(const char* action);
    RoutedCommands* m_commands = nullptr;

    // The values held until the first update arrives: minimum 3, maximum 12, smoothing 2, so the
    // initial pair is already ordered with minimum below maximum.
    int m_min = 3;
    int m_max = 12;
    int m_smooth = 2;
    // Index of the current preset, which starts at the first one.
    int m_curSel = 0;
    bool m_enabled = true;
    // Off by default, so changes are reported unless this flag is raised.
    bool m_disableNotification = false;
    bool m_hasDocument = false;
    // Null until the engine object is created, so GetMatrixImp and the handlers must not use it
    // before then.
    CPenStyleEditorViewImp* m_imp = nullptr;
    QLineEdit* m_editMin;
    QLineEdit* m_editMax;
    QLineEdit* m_editSmooth;
    CUI_MaxSlider* m_sliderMin;
    CUI_MaxSlider* m_sliderMax;
    CUI_MaxSlider* m_sliderSmooth;
    QScrollArea* m_scrollView;
    PenSizeMatrix* m_matrix;
    PenStyleView* m_preview;
    QPushButton* m_buttonAdd;
    QPushButton* m_buttonRemove;
    QToolButton* m_buttonMenu;
    QMenu* m_menu;
    QLabel* m_sizeReference;
    // A 64-bit handle that is zero at construction.
    uint64_t m_releaseObserver = 0;
};
