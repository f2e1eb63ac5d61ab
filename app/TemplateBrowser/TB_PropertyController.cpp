/*
 * Builds the non-modal properties dialog: an icon beside a form of read-only fields, with a levels
 * table below whose LevelsModel reads two parallel string lists kept by the controller. Code
 * outside Qt fills it through the free functions that take an opaque controller pointer; each
 * converts UT_String text to QString and calls the matching setter. Levels are refilled by
 * deleteAllItems, then one addLevel per level, then reloadData, which makes the table read the
 * lists again. The file also renders a node's thumbnail for that outside code.
 */
#include "TemplateBrowser/TB_PropertyController.h"

#include "TemplateBrowser/TB_Cell.h"

#include "Bridges/TB_Bridges.h"
#include "Bridges/TB_PropertyBridge.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Looks the key up among the localized strings and decodes the UTF-8 result.
QString LocalizedText(const char* key) { return QString::fromUtf8(UT_String::Localized(key).c_str()); }

QString DialogText(const UT_String& text) { return QString::fromUtf8(text.c_str()); }

// Side of the icon label, and the pixmap size requested for a catalog's desktop icon.
constexpr int kPictureSide = 128;

// The levels table's data, asked of the controller row by row.
class LevelsModel : public QAbstractTableModel {
public:
    // Parented to the controller, so the dialog deletes it.
    explicit LevelsModel(TB_PropertyController* controller)
        : QAbstractTableModel(controller), m_controller(controller)
    {
    }

    // Column 0 maps to "LEVEL" and every other column to "FRAMES", the identifiers that
    // objectValue uses to choose its list.
    static QString Identifier(int column) { return column == 0 ? QStringLiteral("LEVEL") : QStringLiteral("FRAMES"); }

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat table: only the invisible root has rows, one per stored level.
        return parent.isValid() ? 0 : m_controller->numberOfRows();
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_controller->objectValue(Identifier(index.column()), index.row());
        // Frame counts are right-aligned.
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? LocalizedText("TB_PROPERTY_LEVEL") : LocalizedText("TB_PROPERTY_FRAMES");
        return {};
    }
    // The model holds no data of its own, so a reset with nothing between begin and end makes the
    // view read the controller's lists again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TB_PropertyController* m_controller;
};

// Selectable with the mouse so the value can be copied, and never narrower than 220 pixels.
QLabel* ValueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(220);
    return label;
}

// The pointer must be a TB_PropertyController; the static cast does not check this.
TB_PropertyController* Controller(void* controller) { return static_cast<TB_PropertyController*>(controller); }

} // namespace

// Creates every field, places the picture to the left of the form with the levels table below, and
// ends with a Close button.
TB_PropertyController::TB_PropertyController(QWidget* parent) : DialogController("TB_PropertyDialog", parent)
{
    // Shown beside the browser, refilled at every click there.
    setModal(false);
    setObjectName(QStringLiteral("TB_PropertyDialog"));
    setWindowTitle(LocalizedText("TB_PROPERTY_TITLE"));

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setReadOnly(true);
    m_fileType = ValueLabel("fileType", this);
    m_fileVersion = ValueLabel("fileVersion", this);
    m_artistName = ValueLabel("artistName", this);
    m_copyright = ValueLabel("copyright", this);
    m_fileLocation = ValueLabel("fileLocation", this);
    m_fileSize = ValueLabel("fileSize", this);
    m_fileModificationDate = ValueLabel("fileModificationDate", this);
    m_fileIcon = new QLabel(this);
    m_fileIcon->setObjectName(QStringLiteral("fileIcon"));
    m_fileIcon->setFixedSize(kPictureSide, kPictureSide);
    m_fileIcon->setAlignment(Qt::AlignCenter);

    auto* fields = new QFormLayout;
    fields->addRow(LocalizedText("TB_PROPERTY_NAME"), m_fileName);
    fields->addRow(LocalizedText("TB_PROPERTY_TYPE"), m_fileType);
    fields->addRow(LocalizedText("TB_PROPERTY_LOCATION"), m_fileLocation);
    fields->addRow(LocalizedText("TB_PROPERTY_SIZE"), m_fileSize);
    fields->addRow(LocalizedText("TB_PROPERTY_DATE"), m_fileModificationDate);
    fields->addRow(LocalizedText("TB_PROPERTY_VERSION"), m_fileVersion);
    fields->addRow(LocalizedText("TB_PROPERTY_ARTIST"), m_artistName);
    fields->addRow(LocalizedText("TB_PROPERTY_COPYRIGHT"), m_copyright);

    auto* top = new QHBoxLayout;
    top->addWidget(m_fileIcon, 0, Qt::AlignTop);
    top->addLayout(fields, 1);

    m_model = new LevelsModel(this);
    m_levelsInfo = new QTableView(this);
    m_levelsInfo->setObjectName(QStringLiteral("levelsInfo"));
    m_levelsInfo->setModel(m_model);
    m_levelsInfo->verticalHeader()->hide();
    m_levelsInfo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_levelsInfo->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_levelsInfo->setSelectionMode(QAbstractItemView::NoSelection);
    m_levelsInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_levelsInfo->setWordWrap(false);
    m_levelsInfo->setTextElideMode(Qt::ElideRight);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close only hides the dialog, so the same instance and its fields are reused at the next
    // fill.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_levelsInfo, 1);
    layout->addWidget(buttons);
    resize(480, 460);
}

// Detaches the levels model from the table before the dialog's children, both of these included,
// are deleted.
TB_PropertyController::~TB_PropertyController() { m_levelsInfo->setModel(nullptr); }

void TB_PropertyController::setFileName(const QString& text) { m_fileName->setText(text); }
void TB_PropertyController::setFileType(const QString& text) { m_fileType->setText(text); }
void TB_PropertyController::setFileLocation(const QString& text) { m_fileLocation->setText(text); }
void TB_PropertyController::setFileVersion(const QString& text) { m_fileVersion->setText(text); }
void TB_PropertyController::setArtistName(const QString& text) { m_artistName->setText(text); }
void TB_PropertyController::setCopyright(const QString& text) { m_copyright->setText(text); }
void TB_PropertyController::setFileSize(const QString& text) { m_fileSize->setText(text); }

void TB_PropertyController::setFileModificationDate(const TB_Date* date)
{
    if (!date) {
        m_fileModificationDate->clear();
        return;
    }
    m_fileModificationDate->setText(DialogText(TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT_EX"), *date)));
}

void TB_PropertyController::setCatalogImage(const QString& path)
{
    // An empty path is replaced by "/" before the desktop icon is looked up; the icon is drawn at
    // 128 by 128 and stored as the picture.
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path.isEmpty() ? QStringLiteral("/") : path));
    setThumbnail(icon.pixmap(kPictureSide, kPictureSide).toImage());
}

void TB_PropertyController::setThumbnail(const QImage& image)
{
    // Kept so that picture() returns the last image handed in; a null one also clears the label.
    m_picture = image;
    if (image.isNull())
        m_fileIcon->clear();
    else
        m_fileIcon->setPixmap(QPixmap::fromImage(image));
}

void TB_PropertyController::deleteAllItems()
{
    // Only the lists are cleared, and the table keeps showing its old rows until reloadData is
    // called.
    m_levels.clear();
    m_frames.clear();
}

void TB_PropertyController::addLevel(const QString& level, const QString& frames)
{
    // Both lists grow together, so row i of each describes the same level, and numberOfRows, which
    // counts levels, also bounds the frames.
    m_levels.push_back(level);
    m_frames.push_back(frames);
}

QString TB_PropertyController::objectValue(const QString& columnIdentifier, int row) const
{
    const QStringList& list = columnIdentifier == QLatin1String("LEVEL") ? m_levels : m_frames;
    // A row out of range, negative included, reads as empty text.
    return row >= 0 && row < list.size() ? list[row] : QString();
}

// The cast holds because the constructor creates m_model as a LevelsModel.
void TB_PropertyController::reloadData() { static_cast<LevelsModel*>(m_model)->reload(); }

// The engine's fill reaches the dialog through these.

void TB_PropertyController_setFileName(void* c, const UT_String& text) { Controller(c)->setFileName(DialogText(text)); }
// Like the wrappers beside it, this decodes the UTF-8 text before it reaches the field.
void TB_PropertyController_setFileLocation(void* c, const UT_String& text)
{
    Controller(c)->setFileLocation(DialogText(text));
}
void TB_PropertyController_setFileType(void* c, const UT_String& text) { Controller(c)->setFileType(DialogText(text)); }
void TB_PropertyController_setFileVersion(void* c, const UT_String& text)
{
    Controller(c)->setFileVersion(DialogText(text));
}
void TB_PropertyController_setArtistName(void* c, const UT_String& text)
{
    Controller(c)->setArtistName(DialogText(text));
}
void TB_PropertyController_setCopyright(void* c, const UT_String& text) { Controller(c)->setCopyright(DialogText(text)); }
void TB_PropertyController_setFileSize(void* c, const UT_String& text) { Controller(c)->setFileSize(DialogText(text)); }
void TB_PropertyController_setFileModificationDate(void* c, const TB_Date* date)
{
    Controller(c)->setFileModificationDate(date);
}
void TB_PropertyController_setCatalogImage(void* c, const UT_String& path)
{
    Controller(c)->setCatalogImage(DialogText(path));
}
// The engine's image reference becomes a QImage through TB_CellImageOf before it is shown.
void TB_PropertyController_setThumbnail(void* c, NSImageRef image)
{
    Controller(c)->setThumbnail(TB_CellImageOf(image));
}
void TB_PropertyController_deleteAllItems(void* c) { Controller(c)->deleteAllItems(); }
void TB_PropertyController_addLevel(void* c, const UT_String& level, const UT_String& frames)
{
    Controller(c)->addLevel(DialogText(level), DialogText(frames));
}
void TB_PropertyController_reloadData(void* c) { Controller(c)->reloadData(); }

// Renders the node's square thumbnail at TB_Cell::kThumbnailWidth on each side, passing false
// where the outline passes true, and wraps the result as a new image reference.
NSImageRef TB_Cell_thumbnail(TB_Node* node)
{
    return TB_CellNewImage(
        TB_Cell::thumbnailOfSize(QSizeF(TB_Cell::kThumbnailWidth, TB_Cell::kThumbnailWidth), node, false));
}
