#pragma once

#include "Color/CM_RGBA.h"

#include <QObject>

#include <memory>

class CM_BaseColorObj;
class CUI_ColorPanelController;
class CUI_ColorPanelImp;
class CUI_ColorPickerInterface;
class QColor;
class QColorDialog;

// The program's one colour panel: the shared colour dialog with the colour
// panel's controls in its accessory slot, editing one colour for a client
// and sending it every change at once. It detaches (the client hears no
// more) when the dialog closes, when it is hidden, and when another part of
// the program puts its own accessory into the dialog.
class CUI_ColorPanel : public QObject {
    Q_OBJECT
public:
    static CUI_ColorPanel& sharedColorPanel();
    static bool isSharedColorPanelExist();

    // The client is required.
    void showWithColor(const CM_BaseColorObj* color, CUI_ColorPickerInterface* client);
    // The client's selection changed: shown only while the dialog is.
    void onChangeCurrentColor(const CM_BaseColorObj* color, bool changeOld);
    void setCurrentColor(const CM_BaseColorObj* color, bool changeOld);
    void notifyApp();
    void onColorPanelChange(const QColor& color);
    void setUseGradient(bool flag);
    void onGradientMarkerChange(CM_RGBA color);
    void setColorName(const char* name);
    QColorDialog* colorPanel() const;
    void hidePanel();
    void onCloseColorPanel();

    CUI_ColorPanelController* controller() const { return m_colorController.get(); }
    CUI_ColorPanelImp* imp() const { return m_colorPanelImp; }
    CUI_ColorPickerInterface* client() const { return m_parentInterface; }

private:
    CUI_ColorPanel();
    ~CUI_ColorPanel() override;

    QColorDialog* m_colorPanel;
    std::unique_ptr<CUI_ColorPanelController> m_colorController;
    CUI_ColorPickerInterface* m_parentInterface = nullptr;
    bool m_enableNotification = true;
    CUI_ColorPanelImp* m_colorPanelImp;
};
