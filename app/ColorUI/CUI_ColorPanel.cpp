/*
 * Implements the shared colour-panel adaptor. It is a lazily created singleton that puts the
 * controller's accessory widget into the shared QColorDialog, keeps the working colour in a
 * CUI_ColorPanelImp, and reports changes to its client. Dialog changes come through the controller
 * as onColorPanelChange, which stores the colour in the engine object, and also in the gradient
 * marker when gradients are on, before notifyApp calls the client. m_enableNotification is cleared
 * while the panel loads a colour itself, so those loads do not echo back to the client.
 */
#include "ColorUI/CUI_ColorPanel.h"

#include "ColorUI/CUI_ColorPanelController.h"
#include "ColorUI/CUI_ColorPickerInterface.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/Preferences/SharedColorPanelNotifier.h"

#include "Dialogs/CUI_ColorPanelImp.h"

#include <QColorDialog>

#include <cassert>

namespace {
CUI_ColorPanel* g_sharedColorPanelAdaptor = nullptr;
} // namespace

CUI_ColorPanel& CUI_ColorPanel::sharedColorPanel()
{
    // Kept for the program's life.
    if (!g_sharedColorPanelAdaptor)
        g_sharedColorPanelAdaptor = new CUI_ColorPanel();
    return *g_sharedColorPanelAdaptor;
}

bool CUI_ColorPanel::isSharedColorPanelExist() { return g_sharedColorPanelAdaptor != nullptr; }

CUI_ColorPanel::CUI_ColorPanel()
    : m_colorPanel(SharedColorPanel_dialog()), m_colorController(std::make_unique<CUI_ColorPanelController>()),
      m_colorPanelImp(CUI_ColorPanelImp_create())
{
    m_colorPanel->resize(m_colorPanel->minimumSizeHint());
    // Closing the dialog only stops observation; the client pointer is kept.
    connect(SharedColorPanel_notifier(), &SharedColorPanelNotifier::closing, this, &CUI_ColorPanel::onCloseColorPanel);
}

CUI_ColorPanel::~CUI_ColorPanel() { CUI_ColorPanelImp_delete(m_colorPanelImp); }

void CUI_ColorPanel::showWithColor(const CM_BaseColorObj* color, CUI_ColorPickerInterface* client)
{
    assert(client && "the colour panel edits for a client");
    m_parentInterface = client;
    m_enableNotification = false;
    m_colorPanel->setOption(QColorDialog::ShowAlphaChannel, true);
    // Observation starts before the colour is loaded. The controller's own guard and the cleared
    // flag keep that load from reaching the client.
    m_colorController->observeColorPanel();
    m_colorController->attachInterface(this);
    // The adaptor claims the dialog and installs its accessory; a later change of accessory by
    // someone else is how onColorPanelChange detects a takeover.
    SharedColorPanel_setOwner(this);
    SharedColorPanel_setAccessoryView(m_colorController->exEditView());
    setCurrentColor(color, true);
    m_colorController->setGradientState(CUI_ColorPanelImp_gradientFlag(m_colorPanelImp) != 0);
    m_enableNotification = true;
    m_colorPanel->show();
    m_colorPanel->raise();
}

void CUI_ColorPanel::onChangeCurrentColor(const CM_BaseColorObj* color, bool changeOld)
{
    // A hidden panel ignores selection changes, so hidden use costs nothing and sends nothing.
    if (!m_colorPanel->isVisible())
        return;
    m_enableNotification = false;
    setCurrentColor(color, changeOld);
    m_colorController->setGradientState(CUI_ColorPanelImp_gradientFlag(m_colorPanelImp) != 0);
    m_enableNotification = true;
}

void CUI_ColorPanel::setCurrentColor(const CM_BaseColorObj* color, bool changeOld)
{
    CM_Color* working = CUI_ColorPanelImp_setFromColor(m_colorPanelImp, color, changeOld);
    m_colorController->setCurrentColor(working, CUI_ColorPanelImp_packCurrent(m_colorPanelImp),
                                       CUI_ColorPanelImp_name(m_colorPanelImp));
}

void CUI_ColorPanel::notifyApp()
{
    if (!m_parentInterface)
        return;
    // With a gradient the client gets the gradient built in the controller; otherwise it gets the
    // engine object's solid working colour.
    CM_BaseColorObj* color = CUI_ColorPanelImp_gradientFlag(m_colorPanelImp)
                                 ? static_cast<CM_BaseColorObj*>(m_colorController->getColor())
                                 : CUI_ColorPanelImp_solidWorkingColor(m_colorPanelImp);
    m_parentInterface->onColorChange(color, CUI_ColorPanelImp_name(m_colorPanelImp));
}

void CUI_ColorPanel::onColorPanelChange(const QColor& color)
{
    if (SharedColorPanel_accessoryView() != m_colorController->exEditView()) {
        // Another part of the program took the dialog over.
        onCloseColorPanel();
        return;
    }
    if (!m_enableNotification)
        return;
    float red = 0, green = 0, blue = 0, alpha = 0;
    color.toRgb().getRgbF(&red, &green, &blue, &alpha);
    // Each 0–1 component is turned into a byte by CUI_ColorComponentByte before it is stored.
    const CM_RGBA current(CUI_ColorComponentByte(red), CUI_ColorComponentByte(green), CUI_ColorComponentByte(blue),
                          CUI_ColorComponentByte(alpha));
    m_colorPanelImp->SetCurrent(current);
    if (CUI_ColorPanelImp_gradientFlag(m_colorPanelImp))
        m_colorController->setColor(current);
    notifyApp();
}

void CUI_ColorPanel::setUseGradient(bool flag) { CUI_ColorPanelImp_setGradientFlag(m_colorPanelImp, flag); }

void CUI_ColorPanel::onGradientMarkerChange(CM_RGBA color) { CUI_ColorPanelImp_setCurrentAndOld(m_colorPanelImp, color); }

void CUI_ColorPanel::setColorName(const char* name) { CUI_ColorPanelImp_setName(m_colorPanelImp, name); }

QColorDialog* CUI_ColorPanel::colorPanel() const { return m_colorPanel; }

void CUI_ColorPanel::hidePanel()
{
    if (!m_colorPanel->isVisible())
        return;
    m_colorPanel->hide();
    // Hiding the panel is followed by a stop to observation, just as closing the dialog is.
    onCloseColorPanel();
}

void CUI_ColorPanel::onCloseColorPanel() { m_colorController->stopObserving(); }
