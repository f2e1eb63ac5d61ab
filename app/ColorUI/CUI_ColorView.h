#pragma once

#include "ColorUI/CUI_ColorMatrixOwner.h"
#include "ColorUI/CUI_ColorPickerInterface.h"
#include "Palette/CUI_ColorViewBridge.h"

#include <QWidget>

#include <cstdint>

class CAnimationSetObj;
class CUI_ColorMatrix;
class CUI_PaletteEditorImp;
class QComboBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

// The palette page of the colour inspector: the palettes and styles of the
// project in two pop-ups, the current palette's swatches, buttons to add and
// remove colours, to open the colour panel and to show the colour names,
// and the palette commands menu. Choosing a swatch makes its colour the one
// the painting tools use.
class RoutedCommands;

class CUI_ColorView : public QWidget,
                      public CUI_ColorViewBridge,
                      public CUI_ColorMatrixOwner,
                      public CUI_ColorPickerInterface {
    Q_OBJECT
public:
    explicit CUI_ColorView(QWidget* parent = nullptr);
    ~CUI_ColorView() override;

    static const char* tintOffsetNotificationName() { return "TintOffsetNotification"; }
    static const char* tintBlendNotificationName() { return "TintBlendNotification"; }

    void changeDocument(CAnimationSetObj* set);
    void setWorkingDoc(CAnimationSetObj* set);
    void onSelchangePaletteName();
    void onSelchangePaletteTypeName();
    void onSelChange();
    void onAddColor();
    void onRemoveColor();
    void onHideText();
    void onPaletteChange(int kind);
    void onRenamePalette();
    void onRenameFlavour();
    void onTintOffsetDlg();
    void onTintBlendDlg();
    void onAutomaticRecovery();
    void enableControls(bool flag);
    void onUpdateButtonUI();
    // Whether the palette command named by the menu item's object name may
    // run now.
    bool validate(const QString& command) const;

    CUI_ColorMatrix* colorMatrix() const { return m_matrix; }
    QComboBox* paletteName() const { return m_paletteName; }
    QComboBox* paletteStyleName() const { return m_paletteStyleName; }
    QMenu* colorMenu() const { return m_colorMenu; }
    QPushButton* addColorButton() const { return m_buttonAddColor; }
    QPushButton* removeColorButton() const { return m_buttonRemoveColor; }
    QPushButton* showPickerButton() const { return m_buttonShowColorPicker; }
    QPushButton* showHideTextButton() const { return m_buttonShowHideText; }
    CUI_PaletteEditorImp* engine() const { return m_imp; }

    // CUI_ColorMatrixOwner
    CUI_ColorViewImp* impRef() const override;
    QScrollArea* scrollView() const override { return m_scrollView; }
    void onShowPickerEdit(CUI_ColorMatrix* matrix) override;

    // CUI_ColorPickerInterface
    bool supportGradient() const override { return true; }
    void onColorChange(CM_BaseColorObj* color, const char* name) override;

    // CUI_ColorViewBridge
    void ClearPaletteMenu() override;
    int AddPaletteName(const char* name) override;
    void SelectPaletteItem(int index) override;
    void ClearFlavourMenu() override;
    int AddFlavourName(const char* name) override;
    void SelectFlavourItem(int index) override;
    int GetFlavourSelection() override;
    void SetColorListPalette(int64_t paletteId) override;
    void UnloadColor() override;
    void SetSelection(int index) override;
    int GetSelection() override;
    void ResetContent() override;
    void AddColor(CM_BaseColorObj* color) override;
    void DeleteString(int index) override;
    void RedrawAllSwatches() override;
    void RedrawSwatch(int index) override;
    void NotifyPicker(CM_BaseColorObj* color, bool changeOldColor) override;
    void UpdateButtonUI() override { onUpdateButtonUI(); }
    void SetActivatePage() override;
    bool ConfirmDeletePalette() override;

private:
    void buildMenu();
    void showHideButton(bool fromButton);

    CUI_PaletteEditorImp* m_imp;
    QComboBox* m_paletteName;
    QComboBox* m_paletteStyleName;
    QScrollArea* m_scrollView;
    CUI_ColorMatrix* m_matrix;
    QPushButton* m_buttonAddColor;
    QPushButton* m_buttonRemoveColor;
    QPushButton* m_buttonShowColorPicker;
    QPushButton* m_buttonShowHideText;
    QToolButton* m_buttonMenu;
    QMenu* m_colorMenu;
    // The page's commands, sent and validated through the routing layer.
    RoutedCommands* m_commands = nullptr;
    bool m_filling = false;
    uint64_t m_offsetObserver = 0;
    uint64_t m_blendObserver = 0;
};
