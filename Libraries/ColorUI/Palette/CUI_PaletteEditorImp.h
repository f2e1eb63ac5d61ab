#pragma once

#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorViewImp.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Palette/CUI_PaletteTint.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class CM_BaseColorObj;
class CM_Color;
class CM_Palette;
class CUI_ColorViewBridge;
class UT_Command;
class UT_UndoRedoManager;

// The palette editor's engine object: the palette and colour shown, the
// choice of the painting colour (the current pen's colour), and every edit
// of palettes, flavours and colours as one undo step. A run of colour-panel
// edits of one colour is one "Edit Color" step.
//
// Only a colour the current palette holds is ever edited: the current pen
// colour may be one no palette holds (picked from a drawing), and the
// registry answers unknown ids with the shared "NoColor", which must stay
// as it is.
class CUI_PaletteEditorImp final : public CUI_ColorViewImp,
                                   public GR_PenStyleObserverInterface,
                                   public CM_PaletteListObserverInterface {
public:
    enum PaletteChange : int {
        kAddPalette = 1,
        kDeleteFlavour = 2,
        kDuplicateFlavour = 3,
        kDuplicatePalette = 4,
        kPaletteChosen = 5,
        kDeletePalette = 6,
    };

    explicit CUI_PaletteEditorImp(CUI_ColorViewBridge* view);
    ~CUI_PaletteEditorImp() override;
    CUI_PaletteEditorImp(const CUI_PaletteEditorImp&) = delete;
    CUI_PaletteEditorImp& operator=(const CUI_PaletteEditorImp&) = delete;

    // Document birth (observers joined, first palette chosen) and death (null).
    UT_UndoRedoManager* ChangeDocument(CAnimationSetObj* set);
    // The document the page shows now; null unloads everything.
    UT_UndoRedoManager* SetDocument(CAnimationSetObj* set);
    // The same without a project object, for a palette list of its own.
    void AttachPaletteList(CM_PaletteList* list, UT_UndoRedoManager* history);

    void SelectPaletteAt(int index);
    void ChangeFlavour(int index);
    void SelectColorAt(int index);
    void RemoveColorAt(int index);
    void AddColor();
    void OnPaletteChange(int kind);
    void RenamePalette(const char* name);
    void RenameFlavour(const char* name);
    void OffsetFlavour(const CM_Palette* snapshot, const CM_TintOffsetParam& param, bool apply);
    void BlendFlavour(const CM_Palette* snapshot, CM_RGBA blend, int percent, bool apply);
    void ToggleAutomaticRecovery();
    // A colour edited in the colour panel.
    void OnColorChange(const CM_BaseColorObj* color, const char* name);
    bool SupportsGradient() const { return true; }

    bool GetShowNames() const { return m_showNames; }
    void SetShowNames(bool show) { m_showNames = show; }
    bool GetAutomaticRecovery() const;
    int GetPaletteCount() const;
    bool CanDeleteFlavour() const;
    const char* GetPaletteName() const;
    const char* GetFlavourName() const;
    CM_Palette* GetCurrentPalette() const;
    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    // The current pen colour's object, "NoColor" standing in for an unknown id.
    CM_BaseColorObj* GetCurrentColorObject() const;
    // The colour the colour panel may open on: the current colour when the
    // current palette holds it, else null.
    CM_Color* GetEditableColor() const;
    int64_t GetCurrentColorId() const { return static_cast<int64_t>(m_colorId); }
    int64_t GetCurrentPaletteId() const { return static_cast<int64_t>(m_paletteId); }

    // The colour commands' callbacks.
    void RemoveColor(int64_t paletteId, int64_t colorId) override;
    void OnColorAdded(int64_t paletteId, int64_t colorId) override;
    void OnColorEdited(int64_t paletteId, int64_t colorId) override;
    void OnColorRenamed(int64_t paletteId, int64_t colorId) override;
    void OnColorMoved(int index, int64_t paletteId) override;
    void OnPaletteReplaced(int64_t paletteId, int phase) override;
    void OnPaletteRenamed(int64_t paletteId) override;
    void OnFlavourSelected(int64_t paletteId) override;
    void OnPaletteTinted(int64_t paletteId) override;
    bool PaletteNameExists(const char* name) const override;
    bool FlavourNameExists(const char* name) const override;

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;
    void OnPaletteListChanged(const CM_PaletteListData& data) override;

private:
    void Record(std::unique_ptr<UT_Command> inverse, const char* title);
    int32_t SceneId() const;
    void LeaveObservers();

    void RefreshPaletteMenu();
    void RefreshFlavourMenu();
    void ShowCurrentColor(bool activate);
    void NotifyPicker(bool changeOld);
    void BroadcastPenColor(bool apply);
    void NotifyColorEditors();
    void SelectFirstColor();
    void AppendColor(CM_Color* color);
    void SelectColorAfterRemoval(CM_Palette* palette, size_t index);

    void AddPalette();
    void DeleteFlavour();
    void DuplicateFlavour();
    void DuplicatePalette();
    void DeletePalette();

    int m_paletteCounter = 1;
    int m_flavourCounter = 1;
    int m_colorCounter = 1;
    uint64_t m_paletteId = 0;
    uint64_t m_shownPaletteId = ~uint64_t(0);
    uint64_t m_colorId = 0;
    CM_PaletteList* m_paletteList = nullptr;
    UT_UndoRedoManager* m_history = nullptr;
    bool m_editPending = true;
    bool m_showNames = false;
    CUI_ColorViewBridge* m_view;
    CM_PaletteList* m_observedList = nullptr;
    bool m_observingPens = false;
};
