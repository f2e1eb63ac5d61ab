#pragma once

#include "Shell/DialogController.h"

#include "ColorValues/CM_TintOffsetParam.h"

#include <memory>
#include <string>

class CM_Palette;
class CUI_ColorRectView;
class QButtonGroup;
class QSlider;
class QSpinBox;
class QTabWidget;

// Changes every colour of a palette at once, by offsets (RGB or HSV plus
// alpha, scaled by a percentage) or by a blend with one colour. Every change
// of a control posts a preview to the palette editor, which recomputes the
// palette from the dialog's copy of it; OK posts the final parameters to
// record, Cancel the neutral ones, which bring the palette back.
class CUI_TintOffsetController : public DialogController {
    Q_OBJECT
public:
    // Mode 1 is the blend dialog, any other the offset dialog.
    static std::unique_ptr<CUI_TintOffsetController> newWithNotificationName(const std::string& name, int mode,
                                                                             const CM_Palette* palette,
                                                                             QWidget* parent = nullptr);
    ~CUI_TintOffsetController() override;

    void resetHSVTab();
    void resetRGBTab();
    void setCurrentParam(CM_TintOffsetParam& param) const;
    void notify(const CM_TintOffsetParam& param, bool apply);
    void notifyView(bool apply);
    // Back to the mode's start values, posting nothing.
    void resetContent(bool all = true);
    bool isBlendMode() const { return m_blendMode; }
    const CM_Palette* savedPalette() const { return m_pPal; }

    QButtonGroup* colorMode() const { return m_colorMode; }
    QTabWidget* tabModel() const { return m_tabModel; }
    CUI_ColorRectView* colorView() const { return m_colorView; }
    // The slider and field of a control: "red", "green", "blue", "h", "s",
    // "v", "alpha" or "per".
    QSlider* slider(const std::string& control) const;
    QSpinBox* field(const std::string& control) const;

public slots:
    void onModelChange(int column);
    void onOK() override;
    void onCancel() override;

protected:
    void reject() override { onCancel(); }

private:
    struct Control;

    CUI_TintOffsetController(const std::string& name, bool blend, CM_Palette* copy, QWidget* parent);
    void windowDidLoad();
    void addControl(const std::string& control, QWidget* page, int row, const QString& label);
    void setPair(const std::string& control, int value);
    void setRanges(const std::string& control, int low, int high);

    QButtonGroup* m_colorMode;
    QTabWidget* m_tabModel;
    CUI_ColorRectView* m_colorView;
    std::unique_ptr<Control[]> m_controls;
    std::string m_notificationName;
    CM_Palette* m_pPal;
    bool m_notifyEnable = true;
    bool m_blendMode;
};
