/*
 * Builds the modal dialog for a document's frame rate and camera size. With the keep-aspect-ratio
 * box ticked, each edit of one camera side recomputes the other from m_aspectRatio, and
 * m_adjusting keeps that update from echoing back. run answers 1 for OK, and only then writes the
 * box's state into the shared "Dialogs Settings" dictionary in the user defaults, which the
 * constructor reads back.
 */
#include "Shell/DocumentProperties.h"

#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


namespace {

constexpr const char* kDialogsSettings = "Dialogs Settings";
constexpr const char* kKeepAspectRatio = "DocInfo Keep Aspect Ratio";

QString PropertiesText(const char* key) { return QString::fromStdString(NSBundle_localizedString(key)); }

QSpinBox* NewPropertyField(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(minimum, maximum);
    // Out-of-range text is clamped to the nearest bound.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return field;
}

} // namespace

DocumentProperties::DocumentProperties(QWidget* parent)
    : DialogController("DocumentProperties", parent)
{
    setWindowTitle(PropertiesText("DocumentPropertiesTitle"));
    m_frameRate = NewPropertyField(this, "frameRateField", 1, 120);
    m_cameraWidth = NewPropertyField(this, "cameraWidthField", 16, 8192);
    m_cameraHeight = NewPropertyField(this, "cameraHeightField", 12, 8192);
    m_aspectRatioEnabled = new QCheckBox(PropertiesText("KeepAspectRatio"), this);
    m_aspectRatioEnabled->setObjectName("keepAspectRatio");
    m_ok = new QPushButton(PropertiesText("OKButton"), this);
    m_ok->setObjectName("okButton");
    // The default button, so Return in a field presses OK and runs onOK's check.
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(PropertiesText("CancelButton"), this);
    cancel->setObjectName("cancelButton");

    auto* form = new QFormLayout();
    form->addRow(PropertiesText("FrameRateLabel"), m_frameRate);
    form->addRow(PropertiesText("CameraWidthLabel"), m_cameraWidth);
    form->addRow(PropertiesText("CameraHeightLabel"), m_cameraHeight);
    form->addRow(QString(), m_aspectRatioEnabled);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The dialog's page covers its buttons; the frame rate and the camera
    // size have their own.
    ContextHelp_setTag(this, -84);
    ContextHelp_setTag(m_frameRate, -85);
    for (QWidget* camera : {static_cast<QWidget*>(m_cameraWidth), static_cast<QWidget*>(m_cameraHeight),
                            static_cast<QWidget*>(m_aspectRatioEnabled)})
        ContextHelp_setTag(camera, -86);

    // onOK is virtual, so a subclass's override runs through this connection.
    connect(m_ok, &QPushButton::clicked, this, &DialogController::onOK);
    connect(cancel, &QPushButton::clicked, this, &DialogController::onCancel);
    // A step is an edit, and so is every keystroke, also one that leaves
    // the value as it was (typing the value the field already holds).
    for (QSpinBox* field : {m_cameraWidth, m_cameraHeight}) {
        // One keystroke can fire both this and textEdited; the second run reads the same text and
        // sets the same value.
        connect(field, &QSpinBox::valueChanged, this, [this, field] { keepAspectRatio(field); });
        // The spin box's own line edit; without it only value changes keep the ratio.
        if (auto* text = field->findChild<QLineEdit*>())
            connect(text, &QLineEdit::textEdited, this, [this, field] { keepAspectRatio(field); });
    }
    // Runs after the connections; the checkbox has none, so ticking it from the defaults changes
    // no field.
    loadFromUserDefaults();
}

int DocumentProperties::run()
{
    // Focused and selected so that typing replaces the frame rate.
    m_frameRate->setFocus();
    m_frameRate->selectAll();
    // Any other ending code, Cancel included, answers 0 and leaves the defaults untouched.
    const int result = runModal() == kOK ? 1 : 0;
    if (result == 1)
        storeToUserDefaults();
    return result;
}

int DocumentProperties::frameRate() const { return m_frameRate->value(); }

void DocumentProperties::setFrameRate(int rate) { m_frameRate->setValue(rate); }

void DocumentProperties::getCameraWidth(int* width, int* height) const
{
    // Either pointer may be null to skip that side.
    if (width)
        *width = m_cameraWidth->value();
    if (height)
        *height = m_cameraHeight->value();
}

void DocumentProperties::setCameraWidth(int width, int height)
{
    // Without the guard, setting the width would recompute the height, and with truncation the
    // height set next could move the width again; the guard keeps both values as given.
    m_adjusting = true;
    m_cameraWidth->setValue(width);
    m_cameraHeight->setValue(height);
    m_adjusting = false;
}

bool DocumentProperties::keepAspectRatioEnabled() const { return m_aspectRatioEnabled->isChecked(); }

void DocumentProperties::setKeepAspectRatioEnabled(bool enabled) { m_aspectRatioEnabled->setChecked(enabled); }

// Ticking the box alone changes nothing: the other side follows the next
// edit. The proportion is applied in single precision and truncated, so 500
// wide gives 375 high and 100 high gives 133 wide.
void DocumentProperties::keepAspectRatio(QSpinBox* edited)
{
    if (m_adjusting || !keepAspectRatioEnabled())
        return;
    // Set before writing the other field, whose valueChanged would otherwise call back here and
    // adjust the edited side.
    m_adjusting = true;
    // The edited field's text, which may not be its value yet while typing.
    const auto typed = static_cast<float>(edited->cleanText().toInt());
    if (edited == m_cameraWidth)
        m_cameraHeight->setValue(static_cast<int>(typed / m_aspectRatio));
    else
        m_cameraWidth->setValue(static_cast<int>(typed * m_aspectRatio));
    m_adjusting = false;
}

void DocumentProperties::loadFromUserDefaults()
{
    bool keep = false;
    if (const std::optional<PlistValue> settings = NSUserDefaultsRef::standardUserDefaults().objectForKey(kDialogsSettings)) {
        if (const PlistValue::Dictionary* dictionary = settings->AsDictionary()) {
            const auto found = dictionary->find(kKeepAspectRatio);
            // A missing dictionary or key, or a non-boolean value, leaves the box unchecked.
            if (found != dictionary->end() && found->second.AsBoolean())
                keep = *found->second.AsBoolean();
        }
    }
    m_adjusting = true;
    m_aspectRatioEnabled->setChecked(keep);
    m_adjusting = false;
}

void DocumentProperties::storeToUserDefaults() const
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    PlistValue::Dictionary settings;
    // Starts from the stored dictionary so its other keys are kept; only this key is rewritten.
    if (const std::optional<PlistValue> stored = defaults.objectForKey(kDialogsSettings))
        if (const PlistValue::Dictionary* dictionary = stored->AsDictionary())
            settings = *dictionary;
    settings[kKeepAspectRatio] = PlistValue(keepAspectRatioEnabled());
    defaults.setObject(PlistValue(std::move(settings)), kDialogsSettings);
}
