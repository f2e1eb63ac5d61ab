/*
 * Builds and drives the accessory widget shown under the shared colour dialog: a name field, a
 * gradient check box, a gradient strip with a preview, and a linear or radial choice. It relays in
 * three ways. Dialog colour changes go up to the attached colour panel as onColorPanelChange, and
 * gradient edits go up as onGradientMarkerChange and notifyApp. Colours coming down are pushed
 * into the dialog by showInColorPanel, which raises m_settingColorPanel so that the dialog's
 * change signal does not bounce them back up. The dialog connection exists only between
 * observeColorPanel and stopObserving.
 */
#include "ColorUI/CUI_ColorPanelController.h"

#include "ColorUI/CUI_ColorPanel.h"
#include "ColorUI/CUI_ColorRectView.h"
#include "ColorUI/CUI_GradientView.h"
#include "Shell/Preferences/SharedColorPanel.h"

#include "Gradient/CUI_GradientViewImp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The container is made without a parent and every other widget is its child, so deleting it in
// the destructor frees all of them.
CUI_ColorPanelController::CUI_ColorPanelController()
    : m_exEditView(new QWidget), m_exEditField(new QLineEdit(m_exEditView)),
      m_exEditGradient(new CUI_GradientView(m_exEditView)), m_exEditDirectionMatrix(new QButtonGroup(m_exEditView)),
      m_exTypeBox(new QCheckBox(tr("Gradient"), m_exEditView)),
      m_exEditDirectionText(new QLabel(tr("Direction:"), m_exEditView)),
      m_exGradPreview(new CUI_ColorRectView(m_exEditView))
{
    m_exEditView->setObjectName("CUI_ColorPanel");
    m_exEditField->setObjectName("colorName");
    m_exTypeBox->setObjectName("gradientBox");
    // The "tag" property starts as plain and is swapped whenever the gradient box is clicked.
    m_exTypeBox->setProperty("tag", kPlainTag);
    // The band under the strip is a third of the height: room for the
    // 16-pixel markers.
    m_exEditGradient->setFixedHeight(48);
    m_exEditGradient->setMinimumWidth(160);
    m_exGradPreview->setFixedSize(40, 40);
    auto* linear = new QRadioButton(tr("Linear"), m_exEditView);
    auto* radial = new QRadioButton(tr("Radial"), m_exEditView);
    // Button ids are 0 for linear and 1 for radial, while gradient types are 1 and 2;
    // setCurrentColor and onDirectionChange convert between the two.
    m_exEditDirectionMatrix->addButton(linear, 0);
    m_exEditDirectionMatrix->addButton(radial, 1);
    linear->setChecked(true);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name:"), m_exEditView));
    nameRow->addWidget(m_exEditField, 1);
    auto* directionRow = new QHBoxLayout;
    directionRow->addWidget(m_exEditDirectionText);
    auto* directions = new QVBoxLayout;
    directions->addWidget(linear);
    directions->addWidget(radial);
    directionRow->addLayout(directions);
    directionRow->addStretch(1);
    directionRow->addWidget(m_exGradPreview);
    auto* layout = new QVBoxLayout(m_exEditView);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(nameRow);
    layout->addWidget(m_exTypeBox);
    layout->addWidget(m_exEditGradient);
    layout->addLayout(directionRow);

    // The gradient view calls back into this controller for marker and gradient changes.
    m_exEditGradient->attachInterface(this);
    m_exEditGradient->attachPreview(m_exGradPreview);
    connect(m_exTypeBox, &QCheckBox::clicked, this, &CUI_ColorPanelController::onTypeChange);
    connect(m_exEditDirectionMatrix, &QButtonGroup::idClicked, this, &CUI_ColorPanelController::onDirectionChange);
    connect(m_exEditField, &QLineEdit::editingFinished, this, &CUI_ColorPanelController::onEditField);
}

CUI_ColorPanelController::~CUI_ColorPanelController()
{
    // The dialog signal is disconnected before the widgets go. The accessory slot is cleared only
    // if it still holds this widget, so another owner's accessory is left in place.
    stopObserving();
    if (SharedColorPanel_accessoryView() == m_exEditView)
        SharedColorPanel_setAccessoryView(nullptr);
    delete m_exEditView;
}

void CUI_ColorPanelController::observeColorPanel()
{
    // Disconnecting first keeps repeated calls from connecting twice, so each dialog change is
    // relayed once.
    stopObserving();
    m_observation = connect(SharedColorPanel_dialog(), &QColorDialog::currentColorChanged, this,
                            &CUI_ColorPanelController::onColorChange);
}

void CUI_ColorPanelController::stopObserving()
{
    if (m_observation)
        disconnect(m_observation);
    // Resetting to an empty connection makes isObserving report false.
    m_observation = {};
}

bool CUI_ColorPanelController::isObserving() const { return bool(m_observation); }

void CUI_ColorPanelController::showInColorPanel(uint32_t packedColor)
{
    // Channel bytes are scaled to the 0–1 range, so a channel of 128 becomes about 0.502.
    const CM_RGBA c = CUI_UnpackColor(packedColor);
    // QColorDialog::setCurrentColor emits currentColorChanged at once; the flag makes
    // onColorChange drop that echo.
    m_settingColorPanel = true;
    SharedColorPanel_dialog()->setCurrentColor(QColor::fromRgbF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    m_settingColorPanel = false;
}

void CUI_ColorPanelController::setCurrentColor(CM_Color* working, uint32_t packedColor, const char* name)
{
    const int type = m_exEditGradient->setGradient(working);
    // Type 1 or 2 checks button 0 or 1; any other type leaves the direction buttons as they were.
    if (type == 1 || type == 2)
        m_exEditDirectionMatrix->button(type - 1)->setChecked(true);
    m_exEditField->setText(QString::fromUtf8(name ? name : ""));
    showInColorPanel(packedColor);
}

void CUI_ColorPanelController::onGradientMarkerChange(CM_RGBA color, uint32_t packedColor)
{
    if (m_parentInterface)
        m_parentInterface->onGradientMarkerChange(color);
    showInColorPanel(packedColor);
}

void CUI_ColorPanelController::onGradientChange()
{
    if (m_parentInterface)
        m_parentInterface->notifyApp();
}

void CUI_ColorPanelController::setColor(CM_RGBA color) { m_exEditGradient->setMarkerColor(color); }

CM_Color* CUI_ColorPanelController::getColor() const { return m_exEditGradient->get(); }

void CUI_ColorPanelController::onColorChange(const QColor& color)
{
    if (!m_settingColorPanel && m_parentInterface)
        m_parentInterface->onColorPanelChange(color);
}

void CUI_ColorPanelController::onTypeChange()
{
    const bool gradient = m_exTypeBox->isChecked();
    // The order is: show the state, give the flag to the parent, pick a marker when turning
    // gradients on, update the tag, and only then have the parent report the new colour.
    setGradientState(gradient);
    if (m_parentInterface)
        m_parentInterface->setUseGradient(gradient);
    if (gradient)
        m_exEditGradient->changeSelection();
    m_exTypeBox->setProperty("tag", gradient ? kGradientTag : kPlainTag);
    if (m_parentInterface)
        m_parentInterface->notifyApp();
}

// Row 1 (radial) selects type 2 and any other row selects type 1.
void CUI_ColorPanelController::onDirectionChange(int row) { m_exEditGradient->changeColorType(row == 1 ? 2 : 1); }

void CUI_ColorPanelController::onEditField()
{
    if (!m_parentInterface)
        return;
    // The UTF-8 buffer is temporary and lives only until this statement ends, so the parent must
    // copy the name if it keeps it.
    m_parentInterface->setColorName(m_exEditField->text().toUtf8().constData());
    m_parentInterface->notifyApp();
}

void CUI_ColorPanelController::setGradientState(bool flag)
{
    m_exTypeBox->setChecked(flag);
    m_exEditGradient->changeState(flag);
    m_exEditGradient->update();
    m_exGradPreview->update();
    // The direction buttons and their label are enabled only while gradients are on.
    for (QAbstractButton* button : m_exEditDirectionMatrix->buttons())
        button->setEnabled(flag);
    m_exEditDirectionText->setEnabled(flag);
}
