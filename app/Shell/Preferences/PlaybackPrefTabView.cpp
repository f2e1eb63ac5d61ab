/*
 * Builds the Playback page: menus for resolution mode and colour palette, and a label with the
 * memory one frame needs. It also holds a memory or disk streaming choice with a temporary folder
 * and a button that picks it, plus labels with free memory and free disk space.
 * initTabViewControls fills the menus from the init data's "Playback" entry and must run before
 * loading, since a stored index selects an item only when the menu has that many entries. Storing
 * writes the whole group "Playback", and updateFigures refreshes the derived labels and the
 * enabled state of the folder controls.
 */
#include "Shell/Preferences/PlaybackPrefTabView.h"

#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "FileManager/NSHostStatistics.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "FilePanels/NSSavePanelRef.h"
#include "Preferences/PreferencesConverter.h"
#include "Text/ByteSizeText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const char* const kPlaybackGroup = "Playback";

QString PlaybackLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

QString PlaybackSizeText(double bytes)
{
    // A size that cannot be turned into text shows as an empty label.
    const std::optional<UT_String> text = CString_byteSizeString(bytes, kCString_StandardByteSizeOptions, false);
    return text ? QString::fromStdString(text->str()) : QString();
}

void PlaybackFillMenu(QComboBox* menu, const PlistValue* titles)
{
    // Earlier entries are removed first, so filling the menu again does not add to them.
    menu->clear();
    if (!titles || !titles->AsArray())
        return;
    for (const PlistValue& title : *titles->AsArray())
        menu->addItem(title.AsString() ? QString::fromStdString(*title.AsString()) : QString());
}

void PlaybackSelectItem(QComboBox* menu, const PlistValue::Dictionary& group, const char* key)
{
    const auto found = group.find(key);
    if (found == group.end())
        return;
    const std::optional<int> index = PrefTabView_integerValue(&found->second);
    // A negative or past-the-end index leaves the current selection.
    if (index && *index >= 0 && *index < menu->count())
        menu->setCurrentIndex(*index);
}

} // namespace

std::uint64_t PlaybackPrefTabView_freeMemory()
{
    return NSHostFreeMemory();
}

PlaybackPrefTabView::PlaybackPrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("PlaybackPrefTabView"));
    ContextHelp_setTag(this, -72);
    m_resolutionModes = new QComboBox(this);
    m_colorPalette = new QComboBox(this);
    m_memoryNeededInfo = new QLabel(this);
    m_streamingModes = new QButtonGroup(this);
    auto* memory = new QRadioButton(PlaybackLocalized("PR_PlaybackFromMemory"), this);
    auto* disk = new QRadioButton(PlaybackLocalized("PR_PlaybackDiskStreaming"), this);
    // Ids 0 and 1 are the values that storing compares against: 1 means disk streaming.
    m_streamingModes->addButton(memory, 0);
    m_streamingModes->addButton(disk, 1);
    memory->setChecked(true);
    m_temoratelyFolder = new QLineEdit(this);
    m_setButton = new QPushButton(PlaybackLocalized("PR_SetFolder"), this);
    m_ramInformation = new QLabel(this);
    m_diskInformation = new QLabel(this);

    auto* layout = new QFormLayout(this);
    layout->addRow(PlaybackLocalized("ResolutionMode"), m_resolutionModes);
    layout->addRow(PlaybackLocalized("32bitColorPalette"), m_colorPalette);
    layout->addRow(PlaybackLocalized("PR_MemoryPerFrame"), m_memoryNeededInfo);
    layout->addRow(memory);
    layout->addRow(disk);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_temoratelyFolder);
    folderRow->addWidget(m_setButton);
    layout->addRow(PlaybackLocalized("TemporaryFolder"), folderRow);
    layout->addRow(PlaybackLocalized("PR_FreeMemory"), m_ramInformation);
    layout->addRow(PlaybackLocalized("PR_FreeDisk"), m_diskInformation);

    // activated fires only on a choice by the user, so loading preferences does not redo the
    // figures; updateFigures does that.
    connect(m_resolutionModes, &QComboBox::activated, this, [this](int) { onDisplayModeChanged(); });
    connect(m_colorPalette, &QComboBox::activated, this, [this](int) { onDisplayModeChanged(); });
    connect(m_streamingModes, &QButtonGroup::idClicked, this, [this](int) { onStreamingChanged(); });
    connect(m_setButton, &QPushButton::clicked, this, &PlaybackPrefTabView::onSetFolder);
    recordInitialSize();
}

void PlaybackPrefTabView::initTabViewControls(const PlistValue::Dictionary& initData)
{
    const auto playback = initData.find(kPlaybackGroup);
    // Without the entry the menus stay as they are.
    if (playback == initData.end())
        return;
    PlaybackFillMenu(m_resolutionModes, playback->second.Find("ResolutionModes"));
    PlaybackFillMenu(m_colorPalette, playback->second.Find("ColorPalette"));
}

void PlaybackPrefTabView::loadPreferences(NSUserDefaultsRef& defaults)
{
    // A missing group leaves the controls unchanged.
    if (const std::optional<PlistValue::Dictionary> group = PrefTabView_group(defaults, kPlaybackGroup))
        updateControlsToPreferences(*group);
}

void PlaybackPrefTabView::updateControlsToPreferences(const PlistValue::Dictionary& group)
{
    PlaybackSelectItem(m_resolutionModes, group, "ResolutionMode");
    PlaybackSelectItem(m_colorPalette, group, "32bitColorPalette");
    if (const auto folder = group.find("TemporaryFolder"); folder != group.end() && folder->second.AsString())
        m_temoratelyFolder->setText(QString::fromStdString(*folder->second.AsString()));
    // Only a number selects the streaming row.
    if (const auto streaming = group.find("DiskStreaming"); streaming != group.end()) {
        const std::optional<int> row =
            streaming->second.Number() ? PrefTabView_integerValue(&streaming->second) : std::nullopt;
        // A row number with no button checks nothing.
        if (QAbstractButton* button = row ? m_streamingModes->button(*row) : nullptr)
            button->setChecked(true);
    }
}

void PlaybackPrefTabView::storePreferences(NSUserDefaultsRef& defaults)
{
    PlistValue::Dictionary group{
        {"ResolutionMode", static_cast<int64_t>(std::max(m_resolutionModes->currentIndex(), 0))},
        {"32bitColorPalette", m_colorPalette->currentIndex() == 1},
        {"TemporaryFolder", m_temoratelyFolder->text().toStdString()},
        {"DiskStreaming", m_streamingModes->checkedId() == 1},
    };
    defaults.setObject(PlistValue(std::move(group)), kPlaybackGroup);
}

int PlaybackPrefTabView::memoryNeededKilobytes() const
{
    const PreferencesSize size = PreferencesConverter_SizeFromString(m_resolutionModes->currentText().toStdString());
    const std::string depthTitle = m_colorPalette->currentText().toStdString();
    // The depth title begins with its bits per pixel; 0 without a number.
    const long depth = std::strtol(depthTitle.c_str(), nullptr, 10);
    // Width times height times bits per pixel, divided by 8 for bytes and by 1024 for kilobytes;
    // example: 640 by 480 at 32 bits gives 640*480*32/8/1024 = 1200.
    const double kilobytes = static_cast<double>(size.width) * size.height * static_cast<double>(depth) * 0.125 / 1024.0;
    // The fraction is cut off, not rounded.
    return static_cast<int>(kilobytes);
}

void PlaybackPrefTabView::onDisplayModeChanged()
{
    QString format = PlaybackLocalized("PR_SizeFormat");
    // Each %d in the localized format takes the kilobyte count.
    m_memoryNeededInfo->setText(format.replace(QStringLiteral("%d"), QString::number(memoryNeededKilobytes())));
}

std::string PlaybackPrefTabView::measuredFolder() const
{
    const std::string text = m_temoratelyFolder->text().toStdString();
    // An empty field measures the system's temporary directory instead.
    return text.empty() ? NSTemporaryDirectory() : text;
}

void PlaybackPrefTabView::updateInfo()
{
    m_diskInformation->setText(PlaybackSizeText(NSFileSystemFreeSize(measuredFolder())));
    m_ramInformation->setText(PlaybackSizeText(static_cast<double>(PlaybackPrefTabView_freeMemory())));
}

void PlaybackPrefTabView::onStreamingChanged()
{
    const bool streaming = m_streamingModes->checkedId() == 1;
    // The folder matters only for disk streaming, so its field and button are enabled only then.
    m_temoratelyFolder->setEnabled(streaming);
    m_setButton->setEnabled(streaming);
    updateInfo();
}

void PlaybackPrefTabView::onSetFolder()
{
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    // The shared open panel is set to pick one folder and no files.
    NSSavePanel_setCanChooseDirectories(panel, true);
    NSSavePanel_setCanChooseFiles(panel, false);
    NSSavePanel_setAllowsMultipleSelection(panel, false);
    // A cancel or an empty choice keeps the field's text.
    if (NSSavePanel_runModal(panel, QDir::homePath().toStdString(), std::string(), std::nullopt) &&
        !NSSavePanel_filenames(panel).empty())
        m_temoratelyFolder->setText(QString::fromStdString(NSSavePanel_filenames(panel).front()));
    // The panel is put back to choosing files for its next use.
    NSSavePanel_setCanChooseDirectories(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_release(panel);
    // Free disk space is measured again for the new folder.
    updateInfo();
}

void PlaybackPrefTabView::updateFigures()
{
    updateInfo();
    onStreamingChanged();
    // The memory label is filled here as well, since a menu index set by loading does not emit
    // activated.
    onDisplayModeChanged();
}
