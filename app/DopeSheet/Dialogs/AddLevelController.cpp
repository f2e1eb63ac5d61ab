/*
 * Builds the add-elements dialog and vets its answers before it closes. The kind menu decides
 * which other fields apply: typeChanged enables the image-type group only for images, and the
 * duration only for pegs and cameras. onOK runs its checks in a fixed order: count, empty name,
 * file-name rules, name already in the scene, then duration. It stops at the first failure,
 * showing that check's alert and leaving the dialog open; only when every check passes does the
 * base onOK close it.
 */
#include "DopeSheet/Dialogs/AddLevelController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include "Interface/MessagePanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Menu indices of the kinds that have extra fields; the other kinds need no constant here.
enum : int { kImageKind = 1, kPegKind = 3, kCameraKind = 4 };

} // namespace

AddLevelController::AddLevelController(const std::string& name, LevelNameCheck checkLevelName, QWidget* parent)
    : DialogController("DS_AddLevel", parent), m_checkLevelName(std::move(checkLevelName))
{
    setWindowTitle(tr("Add Elements"));
    m_levelType = new QComboBox(this);
    m_levelType->setObjectName("levelType");
    m_levelType->addItems({tr("Drawing"), tr("Image"), tr("Sound"), tr("Peg"), tr("Camera"), tr("Media")});
    m_numberToAdd = new DopeSheetNumberField(kCountLimits, 1, this);
    m_numberToAdd->setObjectName("numberToAdd");
    m_levelName = new QLineEdit(QString::fromStdString(name), this);
    m_levelName->setObjectName("levelName");
    m_duration = new DopeSheetNumberField(kDurationLimits, kDefaultDuration, this);
    m_duration->setObjectName("duration");

    m_imageTypesBox = new QWidget(this);
    m_imageTypesBox->setObjectName("imageTypes");
    m_imageTypes = new QButtonGroup(this);
    auto* bitmap = new QRadioButton(tr("Bitmap"), m_imageTypesBox);
    bitmap->setChecked(true);
    // The group holds only the bitmap button, with id 0, so imageType() reads 0 while it stays
    // checked.
    m_imageTypes->addButton(bitmap, 0);
    auto* imageRows = new QVBoxLayout(m_imageTypesBox);
    imageRows->setContentsMargins(0, 0, 0, 0);
    imageRows->addWidget(bitmap);

    auto* form = new QFormLayout();
    form->addRow(tr("Kind:"), m_levelType);
    form->addRow(tr("Image type:"), m_imageTypesBox);
    form->addRow(tr("Number to add:"), m_numberToAdd);
    form->addRow(tr("Name:"), m_levelName);
    form->addRow(tr("Duration (frames):"), m_duration);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    DopeSheetDialog_addButtons(this, layout);

    connect(m_levelType, &QComboBox::currentIndexChanged, this, &AddLevelController::typeChanged);
    // Called directly because the connection fires only on later changes; with the menu at index 0
    // (drawing), both the image box and the duration start disabled.
    typeChanged(m_levelType->currentIndex());
}

std::unique_ptr<AddLevelController> AddLevelController::newWithLevelName(const std::string& name,
                                                                         LevelNameCheck checkLevelName,
                                                                         QWidget* parent)
{
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<AddLevelController>(new AddLevelController(name, std::move(checkLevelName), parent));
}

void AddLevelController::typeChanged(int kind)
{
    m_imageTypesBox->setEnabled(kind == kImageKind);
    m_duration->setEnabled(kind == kPegKind || kind == kCameraKind);
}

int AddLevelController::numberToAdd() const { return m_numberToAdd->intValue(); }

std::string AddLevelController::prefix() const { return m_levelName->text().toStdString(); }

int AddLevelController::levelType() const { return m_levelType->currentIndex(); }

int AddLevelController::imageType() const { return m_imageTypes->checkedId(); }

int AddLevelController::duration() const { return m_duration->intValue(); }

void AddLevelController::onOK()
{
    if (!DopeSheetDialog_checkRange(*m_numberToAdd, "DS_IntegerRangeErrorTitle", "DS_IntegerRangeError"))
        return;
    const std::string name = prefix();
    if (name.empty()) {
        MessagePanel_runAlert("DS_InvalidNameAlertTitle", "DS_InvalidNameAlert", "OKButton");
        return;
    }
    // The name begins the new elements' files.
    if (!DopeSheetDialog_checkElementName(name))
        return;
    // An empty check function skips this test, so a caller that passes none never sees the
    // name-in-use alert.
    if (m_checkLevelName && m_checkLevelName(name)) {
        MessagePanel_runAlert("DS_RENAME_ELEMENT_ERROR_TITLE", "DS_RENAME_ELEMENT_ERROR", "OKButton");
        return;
    }
    // isEnabledTo asks whether the field is enabled relative to this dialog, so only the peg (3)
    // and camera (4) kinds check the duration; a stale out-of-range duration left under another
    // kind never blocks OK.
    if (m_duration->isEnabledTo(this) &&
        !DopeSheetDialog_checkRange(*m_duration, "DS_DurationRangeErrorTitle", "DS_DurationRangeError"))
        return;
    DialogController::onOK();
}
