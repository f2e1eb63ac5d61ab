/*
 * Adapts a combo box to the camera-list view interface, so the engine model created at
 * construction can fill, read and select its items. The constructor registers for the toolbar
 * update notification before creating the model, and the destructor unregisters before destroying
 * it. Palette items can resize the list and set its pull-down flag, tool tip and help tag. User
 * choices reach the model only through the activated signal.
 */
#include "Shell/Palettes/CameraList.h"

#include "Shell/Palettes/PaletteResources.h"
#include "Shell/ZVApplication.h"

#include "CameraList/CameraListImp.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <QFontDatabase>
#include <QVariant>

namespace {

constexpr int kCameraListDefaultSide = 32;

} // namespace

CameraList::CameraList(QWidget* parent) : QComboBox(parent)
{
    setupInitialState();
}

CameraList::~CameraList()
{
    removeUpdateNotification();
    CameraListImp_Destroy(m_imp);
    m_imp = nullptr;
}

void CameraList::setupInitialState()
{
    // The palettes' bringing to front must leave the list's state alone.
    setProperty("dontWantToBeDisabled", true);
    setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { onCameraList(); });
    installUpdateNotification();
    m_imp = CameraListImp_Create(this);
}

CameraList* CameraList::fromDictionary(const PlistValue* item, QWidget* parent)
{
    auto* list = new CameraList(parent);
    list->initFromDictionary(item);
    return list;
}

void CameraList::initFromDictionary(const PlistValue* item)
{
    // The default size is set first, so a null item or a missing side still leaves a defined size;
    // width 120 alone gives 120 by 32.
    resize(kCameraListDefaultSide, kCameraListDefaultSide);
    if (!item)
        return;
    const std::optional<double> width = PaletteResources_number(*item, "width");
    const std::optional<double> height = PaletteResources_number(*item, "height");
    resize(width ? static_cast<int>(*width) : kCameraListDefaultSide,
           height ? static_cast<int>(*height) : kCameraListDefaultSide);
    // The key's presence decides, whatever its value.
    setPullsDown(item->Find("pulldown") != nullptr);
    if (const std::string* key = PaletteResources_string(*item, "help_tag"))
        setToolTip(PaletteResources_toolTip(*key));
    setContextHelpTag(PaletteResources_integer(*item, "context_help_tag"));
    // The general system font is used at the smallest readable size, replacing the small font set
    // at construction.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF());
    setFont(font);
}

void CameraList::installUpdateNotification()
{
    if (m_updateObserver)
        return;
    // Only notifications posted by the shared application are received, and an existing observer
    // is kept, so installing twice registers once.
    m_updateObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { onUpdateCameraList(); }, "ToolbarUpdateNotification",
        static_cast<const void*>(ZVApplication::shared()));
}

void CameraList::removeUpdateNotification()
{
    if (!m_updateObserver)
        return;
    NSNotificationCenterRef::defaultCenter().removeObserver(m_updateObserver);
    m_updateObserver = 0;
}

void CameraList::onUpdateCameraList()
{
    // A list in a hidden window keeps its state until an update arrives while the window is
    // visible.
    if (!window()->isVisible())
        return;
    ZVApplication* application = ZVApplication::shared();
    const bool modal = application && application->inModalMode();
    const bool wanted = count() > 0 && !modal;
    if (wanted != isEnabled())
        setEnabled(wanted);
}

void CameraList::onCameraList()
{
    CameraListImp_SelectionChanged(m_imp);
}

void CameraList::ClearContent()
{
    clear();
    // Emptying disables the list and adding an item enables it again, so an empty list cannot be
    // chosen from between updates.
    if (isEnabled())
        setEnabled(false);
}

int CameraList::AddItemNamed(const UT_String& name)
{
    addItem(QString::fromUtf8(name.c_str()));
    if (!isEnabled())
        setEnabled(true);
    // The returned index is that of the item just appended, which SetDataPtr then takes.
    return count() - 1;
}

void CameraList::SetDataPtr(void* data, int index)
{
    // The pointer is stored untyped in the item data and handed back as is; the list does not own
    // it.
    setItemData(index, QVariant::fromValue(data));
}

void* CameraList::DataPtrAtIndex(int index) const
{
    return itemData(index).value<void*>();
}

void CameraList::SelectItem(int index)
{
    // Programmatic: Qt's "activated" is for the user's choices only.
    setCurrentIndex(index);
}

int CameraList::SelectedItemIndex() const
{
    return currentIndex();
}
