/*
 * Builds the offset and blend dialog and turns its controls into parameter notifications for the
 * palette editor. Each of the eight named controls pairs a slider with a spin box, and the two are
 * kept in step. A change to either one reads all controls into a CM_TintOffsetParam and posts it
 * under the dialog's notification name, together with the address of the cloned palette. Blend
 * mode instead posts a colour built from the channels, also shown in the swatch, with a whole
 * percentage. m_notifyEnable silences posting while values are set in bulk.
 */
#include "ColorUI/CUI_TintOffsetController.h"

#include "ColorUI/CUI_ColorRectView.h"

#include "ColorValues/CUI_ColorValues.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "String/UT_String.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

// This order fixes each control's slot in m_controls, and ControlIndex returns -1 for any other
// name.
const std::array<const char*, 8> kControls = {"red", "green", "blue", "h", "s", "v", "alpha", "per"};

// Linear search over the eight names; for example "h" gives 3.
int ControlIndex(const std::string& control)
{
    for (size_t i = 0; i < kControls.size(); ++i)
        if (control == kControls[i])
            return int(i);
    return -1;
}

} // namespace

struct CUI_TintOffsetController::Control {
    QSlider* slider = nullptr;
    QSpinBox* field = nullptr;
};

// The palette passed in is already a copy made by the factory; this dialog owns it and the
// destructor deletes it.
CUI_TintOffsetController::CUI_TintOffsetController(const std::string& name, bool blend, CM_Palette* copy,
                                                   QWidget* parent)
    : DialogController("CUI_TintOffset", parent), m_colorMode(new QButtonGroup(this)), m_tabModel(new QTabWidget(this)),
      m_colorView(new CUI_ColorRectView(this)), m_controls(new Control[kControls.size()]), m_notificationName(name),
      m_pPal(copy), m_blendMode(blend)
{
    auto* rgbButton = new QRadioButton(tr("RGB"), this);
    auto* hsvButton = new QRadioButton(tr("HSV"), this);
    rgbButton->setObjectName("rgbModel");
    hsvButton->setObjectName("hsvModel");
    // Ids 0 (RGB) and 1 (HSV) are what idClicked passes to onModelChange and what checkedId
    // reports to setCurrentParam.
    m_colorMode->addButton(rgbButton, 0);
    m_colorMode->addButton(hsvButton, 1);
    rgbButton->setChecked(true);
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(rgbButton);
    modelRow->addWidget(hsvButton);
    modelRow->addStretch(1);
    modelRow->addWidget(m_colorView);
    m_colorView->setFixedSize(40, 24);

    auto* rgbPage = new QWidget;
    auto* hsvPage = new QWidget;
    // Each page gets its grid here because addControl fetches the layout through layout() and
    // casts it to a grid.
    new QGridLayout(rgbPage);
    new QGridLayout(hsvPage);
    addControl("red", rgbPage, 0, tr("Red"));
    addControl("green", rgbPage, 1, tr("Green"));
    addControl("blue", rgbPage, 2, tr("Blue"));
    addControl("h", hsvPage, 0, tr("Hue"));
    addControl("s", hsvPage, 1, tr("Saturation"));
    addControl("v", hsvPage, 2, tr("Value"));
    m_tabModel->addTab(rgbPage, tr("RGB"));
    m_tabModel->addTab(hsvPage, tr("HSV"));
    // The tab bar is hidden; the radio buttons choose the page through onModelChange.
    m_tabModel->tabBar()->hide();
    auto* common = new QWidget(this);
    new QGridLayout(common);
    addControl("alpha", common, 0, tr("Alpha"));
    addControl("per", common, 1, tr("Percentage"));
    // The other ranges depend on the mode and are set in windowDidLoad; the percentage runs 0..100
    // in both modes.
    setRanges("per", 0, 100);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    ok->setObjectName("okButton");
    cancel->setObjectName("cancelButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CUI_TintOffsetController::onOK);
    connect(cancel, &QPushButton::clicked, this, &CUI_TintOffsetController::onCancel);
    connect(m_colorMode, &QButtonGroup::idClicked, this, &CUI_TintOffsetController::onModelChange);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modelRow);
    layout->addWidget(m_tabModel);
    layout->addWidget(common);
    layout->addWidget(buttons);
}

CUI_TintOffsetController::~CUI_TintOffsetController() { CUI_DeletePalette(m_pPal); }

std::unique_ptr<CUI_TintOffsetController>
CUI_TintOffsetController::newWithNotificationName(const std::string& name, int mode, const CM_Palette* palette,
                                                  QWidget* parent)
{
    // Mode 1 selects blend. windowDidLoad runs after construction because it needs m_blendMode and
    // every control to exist.
    std::unique_ptr<CUI_TintOffsetController> dialog(
        new CUI_TintOffsetController(name, mode == 1, CUI_ClonePalette(palette), parent));
    dialog->windowDidLoad();
    return dialog;
}

void CUI_TintOffsetController::addControl(const std::string& control, QWidget* page, int row, const QString& label)
{
    // The name must be one of kControls, since the index is used without a check.
    Control& c = m_controls[size_t(ControlIndex(control))];
    c.slider = new QSlider(Qt::Horizontal, page);
    c.field = new QSpinBox(page);
    c.slider->setObjectName(QString::fromStdString(control + "Slider"));
    c.field->setObjectName(QString::fromStdString(control + "Edit"));
    auto* grid = static_cast<QGridLayout*>(page->layout());
    grid->addWidget(new QLabel(label, page), row, 0);
    grid->addWidget(c.slider, row, 1);
    grid->addWidget(c.field, row, 2);
    QSlider* slider = c.slider;
    QSpinBox* field = c.field;
    // Each control copies its value into its partner, then previews.
    connect(slider, &QSlider::valueChanged, this, [this, field](int value) {
        // The blocker stops the field from signalling while it mirrors the slider, so only one
        // preview is posted.
        const QSignalBlocker blocker(field);
        field->setValue(value);
        notifyView(false);
    });
    connect(field, &QSpinBox::editingFinished, this, [this, slider, field] {
        // Nothing is posted when editing ends on the value the slider already holds, for example
        // when the field was left untouched.
        if (slider->value() == field->value())
            return;
        {
            // The slider is blocked so that its valueChanged handler does not post a second
            // preview.
            const QSignalBlocker blocker(slider);
            slider->setValue(field->value());
        }
        notifyView(false);
    });
}

QSlider* CUI_TintOffsetController::slider(const std::string& control) const
{
    const int i = ControlIndex(control);
    return i < 0 ? nullptr : m_controls[size_t(i)].slider;
}

QSpinBox* CUI_TintOffsetController::field(const std::string& control) const
{
    const int i = ControlIndex(control);
    return i < 0 ? nullptr : m_controls[size_t(i)].field;
}

void CUI_TintOffsetController::setPair(const std::string& control, int value)
{
    const Control& c = m_controls[size_t(ControlIndex(control))];
    // Both widgets are set silently, so nothing is posted; the resets rely on this.
    const QSignalBlocker sliderBlocker(c.slider);
    const QSignalBlocker fieldBlocker(c.field);
    c.slider->setValue(value);
    c.field->setValue(value);
}

void CUI_TintOffsetController::setRanges(const std::string& control, int low, int high)
{
    const Control& c = m_controls[size_t(ControlIndex(control))];
    const QSignalBlocker sliderBlocker(c.slider);
    const QSignalBlocker fieldBlocker(c.field);
    // Both widgets are blocked because narrowing a range can move the value, which would otherwise
    // post a preview.
    c.slider->setRange(low, high);
    // The field's formatter: the same range.
    c.field->setRange(low, high);
}

void CUI_TintOffsetController::windowDidLoad()
{
    setWindowTitle(QString::fromUtf8(
        UT_String::Localized(m_blendMode ? "CUI_TintBlend" : "CUI_TintOffset", "ColorUI").c_str()));
    m_colorView->setColorShown(m_blendMode);
    m_colorView->setVisible(m_blendMode);
    // Offset mode allows negative offsets. With low = -1, red, green, blue and alpha run
    // -255..255, hue -360..360, and saturation and value -100..100. Blend mode starts each range
    // at 0.
    const int low = m_blendMode ? 0 : -1;
    for (const char* channel : {"red", "green", "blue", "alpha"})
        setRanges(channel, low * 255, 255);
    setRanges("h", low * 360, 360);
    setRanges("s", low * 100, 100);
    setRanges("v", low * 100, 100);
    m_notifyEnable = false;
    resetContent(true);
    m_notifyEnable = true;
    // Blend mode posts its start colour at once. Offset mode's start values are the same neutral
    // values that Cancel posts, so it posts nothing.
    if (m_blendMode)
        notifyView(false);
    m_colorView->update();
}

void CUI_TintOffsetController::resetHSVTab()
{
    for (const char* control : {"h", "s", "v"})
        setPair(control, 0);
}

void CUI_TintOffsetController::resetRGBTab()
{
    for (const char* control : {"red", "green", "blue"})
        setPair(control, 0);
}

void CUI_TintOffsetController::resetContent(bool all)
{
    m_notifyEnable = false;
    if (all) {
        resetHSVTab();
        resetRGBTab();
    }
    // Blend starts at alpha 255 and 50 percent; offset starts at alpha 0 and 100 percent.
    setPair("alpha", m_blendMode ? 255 : 0);
    setPair("per", m_blendMode ? 50 : 100);
    m_notifyEnable = true;
}

void CUI_TintOffsetController::onModelChange(int column)
{
    m_notifyEnable = false;
    // Any id other than 1 shows the RGB page.
    m_tabModel->setCurrentIndex(column == 1 ? 1 : 0);
    // Tab order runs from the percentage field into the first field of the page now shown.
    setTabOrder(field("per"), field(column == 1 ? "h" : "red"));
    m_notifyEnable = true;
    // Only alpha and percentage are reset. The hidden page keeps its channel values, but
    // setCurrentParam reads only the checked model.
    resetContent(false);
    notifyView(false);
}

void CUI_TintOffsetController::setCurrentParam(CM_TintOffsetParam& param) const
{
    param.alpha = slider("alpha")->value();
    // Sliders 50 gives a scale of 0.5.
    param.scale = float(slider("per")->value()) / 100.0f;
    if (m_colorMode->checkedId() != 1) {
        param.model = 0;
        param.colorOffset.rgb = CM_TintRgbParam{slider("red")->value(), slider("green")->value(), slider("blue")->value()};
    } else {
        param.model = 1;
        // Hue stays in degrees while saturation and value become fractions: sliders at 120, 50 and
        // 25 give 120, 0.5 and 0.25.
        param.colorOffset.hsv = CM_TintHsvParam{float(slider("h")->value()), float(slider("s")->value()) / 100.0f,
                                                float(slider("v")->value()) / 100.0f};
    }
}

void CUI_TintOffsetController::notify(const CM_TintOffsetParam& param, bool apply)
{
    if (!m_notifyEnable)
        return;
    PlistValue::Dictionary info;
    info["applychange"] = PlistValue(apply);
    // The palette, and in blend mode the colour, travel as addresses stored in integer entries,
    // and receivers cast them back.
    info["originalpal"] = PlistValue(int64_t(reinterpret_cast<intptr_t>(m_pPal)));
    if (m_blendMode) {
        // The blend colour lives while the notification is delivered: the
        // centre calls every observer before posting returns.
        std::unique_ptr<CM_RGBA, void (*)(CM_RGBA*)> rgba(
            param.model == 0 ? CUI_NewRGBA(param.colorOffset.rgb.red, param.colorOffset.rgb.green,
                                           param.colorOffset.rgb.blue, param.alpha)
                             : CUI_NewRGBAFromHSV(param.colorOffset.hsv.hue, param.colorOffset.hsv.saturation,
                                                  param.colorOffset.hsv.value, param.alpha),
            &CUI_DeleteRGBA);
        m_colorView->setColor(*rgba);
        m_colorView->update();
        info["rgba"] = PlistValue(int64_t(reinterpret_cast<intptr_t>(rgba.get())));
        // Rounded to nearest by adding 0.5 before truncating: a scale of 0.333 gives 33.8, which
        // becomes 33.
        info["percent"] = PlistValue(int64_t(param.scale * 100.0f + 0.5f));
        NSNotificationCenterRef::defaultCenter().postNotificationName(m_notificationName, this, std::move(info));
        return;
    }
    // Offset mode sends the whole parameter struct as raw bytes, so receivers must read it back
    // with the same layout.
    PlistValue::Data bytes(sizeof param);
    std::memcpy(bytes.data(), &param, sizeof param);
    info["tintoffsetparam"] = PlistValue(std::move(bytes));
    NSNotificationCenterRef::defaultCenter().postNotificationName(m_notificationName, this, std::move(info));
}

void CUI_TintOffsetController::notifyView(bool apply)
{
    CM_TintOffsetParam param;
    setCurrentParam(param);
    notify(param, apply);
}

void CUI_TintOffsetController::onOK()
{
    // The final parameters are posted with applychange set to true before the dialog closes.
    notifyView(true);
    DialogController::onOK();
}

void CUI_TintOffsetController::onCancel()
{
    CM_TintOffsetParam neutral;
    // Zero RGB offsets, with alpha 0 and full scale in offset mode, or alpha 255 and zero scale in
    // blend mode. They are posted with applychange set to false.
    neutral.alpha = m_blendMode ? 255 : 0;
    neutral.scale = m_blendMode ? 0.0f : 1.0f;
    neutral.model = 0;
    neutral.colorOffset.rgb = CM_TintRgbParam{};
    notify(neutral, false);
    DialogController::onCancel();
}
