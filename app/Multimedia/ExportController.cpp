/*
 * Runs the export dialog on the shared save panel and leaves every format decision to the
 * delegate. The accessory widget (three pop-ups and a checkbox) is built once; on the first run,
 * `awake` fills the pop-ups from the delegate and makes this object the panel's delegate. `run`
 * then lets the delegate prepare and restores the stored choices before showing the panel. On
 * confirm it stores the choices, asks the delegate to export and may launch the player, then
 * detaches from the panel. The pop-ups' user actions update the fields and notify the delegate.
 * `m_refusedName` carries a refused name from `panelUserEnteredFilename` to the next
 * `panelIsValidFilename`.
 */
#include "Multimedia/ExportController.h"

#include "Export/ExportTexts.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "QtViewHandles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QWidget>

#include <filesystem>

namespace {

// Key of the user-defaults dictionary that holds the launch flag, the hidden-extension flag and
// the range and format titles.
constexpr const char* kExportDefaults = "ExportDefaults";

// Does nothing when the model is not a QStandardItemModel or has no item at that index.
void ExportMenuEnable(QComboBox* menu, int index, bool enabled)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(menu->model()))
        if (QStandardItem* item = model->item(index))
            item->setEnabled(enabled);
}

// False for a missing item or a model of another type, so a restore never selects such an entry.
bool ExportMenuEnabled(QComboBox* menu, int index)
{
    auto* model = qobject_cast<QStandardItemModel*>(menu->model());
    QStandardItem* item = model ? model->item(index) : nullptr;
    return item && item->isEnabled();
}

// An empty string when nothing is selected (current index -1, as in an empty menu). Callers store
// and compare this as "no title".
std::string ExportMenuTitle(QComboBox* menu)
{
    return menu->currentIndex() < 0 ? std::string() : menu->currentText().toStdString();
}

} // namespace

ExportController::ExportController() = default;

// Clears the accessory and delegate before releasing the panel, so the panel is not left pointing
// at this object or at a view about to be deleted.
ExportController::~ExportController()
{
    if (m_savePanel) {
        NSSavePanel_setAccessoryView(m_savePanel, nullptr);
        NSSavePanel_setDelegate(m_savePanel, nullptr);
        NSSavePanel_release(m_savePanel);
    }
}

// Built on the first call only; every later call returns the same widget. The pop-ups and checkbox
// are children of `m_customView`, so the raw member pointers live exactly as long as it does.
// `activated` fires only on a user choice, not on `setCurrentIndex`, so the setters below never
// re-enter the variant handlers.
QWidget* ExportController::customView()
{
    if (m_customView)
        return m_customView.get();
    m_customView = std::make_unique<QWidget>();
    m_customView->setObjectName(QStringLiteral("CustomExportView"));
    m_formatMenu = new QComboBox(m_customView.get());
    m_formatMenu->setObjectName(QStringLiteral("exportFormat"));
    m_rangeMenu = new QComboBox(m_customView.get());
    m_rangeMenu->setObjectName(QStringLiteral("exportRange"));
    m_settingsMenu = new QComboBox(m_customView.get());
    m_settingsMenu->setObjectName(QStringLiteral("exportSettings"));
    m_launchPlayerBox = new QCheckBox(QString::fromStdString(Export_text("LaunchPlayerLabel")), m_customView.get());
    m_launchPlayerBox->setObjectName(QStringLiteral("launchPlayerAfterExport"));
    auto* layout = new QFormLayout(m_customView.get());
    layout->addRow(QString::fromStdString(Export_text("FormatLabel")), m_formatMenu);
    layout->addRow(QString::fromStdString(Export_text("RangeLabel")), m_rangeMenu);
    layout->addRow(QString::fromStdString(Export_text("SettingsLabel")), m_settingsMenu);
    layout->addRow(QString(), m_launchPlayerBox);
    // The connections use the view as context object, so they are dropped when the view is
    // destroyed and the lambdas never run on a dead `this`.
    QObject::connect(m_rangeMenu, &QComboBox::activated, m_customView.get(),
                     [this](int) { setExportRangeVariant(m_rangeMenu); });
    QObject::connect(m_formatMenu, &QComboBox::activated, m_customView.get(),
                     [this](int) { setExportFormatVariant(m_formatMenu); });
    QObject::connect(m_settingsMenu, &QComboBox::activated, m_customView.get(),
                     [this](int) { setExportSettingsVariant(m_settingsMenu); });
    QObject::connect(m_launchPlayerBox, &QCheckBox::clicked, m_customView.get(),
                     [this](bool) { setLaunchPlayerAfterExportVariant(m_launchPlayerBox); });
    return m_customView.get();
}

// Fetched on first use and kept; the destructor releases it.
NSSavePanelRef ExportController::savePanel()
{
    if (!m_savePanel)
        m_savePanel = NSSavePanel_sharedSavePanel();
    return m_savePanel;
}

// Runs once per controller; later runs keep the menus filled the first time.
void ExportController::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    customView();
    awake();
}

// The stored launch wish is applied to the checkbox first, because `reloadExporters` recomputes
// the checkbox from it. Formats come before ranges and settings. A delegate may refill the
// settings while it hears about the chosen format.
void ExportController::awake()
{
    setLaunchPlayerAfterExport(m_launchPlayerAfterExport);
    reloadExporters();
    reloadExportRanges();
    reloadExportSettings();
    NSSavePanel_setAccessoryView(savePanel(), QtViewRef(m_customView.get()));
    NSSavePanel_setDelegate(savePanel(), this);
}

int32_t ExportController::run()
{
    loadIfNeeded();
    // The delegate speaks before the defaults are restored. Restoring skips disabled entries, so a
    // range the delegate disabled cannot come back. For example, a stored full-movie title is
    // ignored while that row is disabled.
    if (m_delegate)
        m_delegate->exportControllerWillShow(*this);
    restoreGeneralDefaults();
    NSSavePanel_setFrameAutosaveName(savePanel(), "ExportDialog");
    int32_t result = 0;
    // On cancel `runSelf` gives none and the result stays 0. On confirm the result is 1 even when
    // the export fails.
    if (const std::optional<std::string> chosen = runSelf()) {
        m_path = *chosen;
        storeGeneralDefaults();
        result = 1;
        const int32_t written = m_delegate ? m_delegate->doExport(*this) : 0;
        // The player is launched only when `doExport` returned 1, the user wants it and the
        // delegate still says the format can play.
        if (written == 1 && m_launchPlayerAfterExport && m_delegate && m_delegate->canLaunchPlayer(*this))
            m_delegate->launchPlayer(*this);
    }
    if (m_delegate)
        m_delegate->exportControllerWillClose(*this);
    // Undone on every run, confirmed or not, because the panel is shared.
    NSSavePanel_setAccessoryView(savePanel(), nullptr);
    NSSavePanel_setDelegate(savePanel(), nullptr);
    // The shared panel's other uses keep their own places, titles and
    // buttons: the delegates name the panel for this run only.
    NSSavePanel_setFrameAutosaveName(savePanel(), std::string());
    NSSavePanel_setTitle(savePanel(), std::string());
    NSSavePanel_setPrompt(savePanel(), std::string());
    return result;
}

// Virtual, so a subclass can supply a path without showing the panel.
std::optional<std::string> ExportController::runSelf()
{
    return FileExchangeEnabler::pathFromSavePanel(savePanel(), FileExchangeEnabler::kQuickTimeMovie, false, false);
}

// Selects the row without telling the delegate; only the user's `activated` path does that.
void ExportController::setExportRange(int32_t range)
{
    m_exportRange = range;
    rangeMenu()->setCurrentIndex(range);
}

void ExportController::setExportSettings(int32_t settings)
{
    m_exportSettings = settings;
    settingsMenu()->setCurrentIndex(settings);
}

// Only the checkbox follows the new format; the delegate is not told here, unlike
// `setExportFormatVariant`.
void ExportController::setExportFormat(const std::string& title)
{
    formatMenu()->setCurrentIndex(m_formatMenu->findText(QString::fromStdString(title)));
    m_exportFormatName = title;
    const bool can = m_delegate && m_delegate->canLaunchPlayer(*this);
    m_launchPlayerBox->setEnabled(can);
    m_launchPlayerBox->setChecked(can && m_launchPlayerAfterExport);
}

void ExportController::setLaunchPlayerAfterExport(bool launch)
{
    m_launchPlayerAfterExport = launch;
    launchPlayerCheckBox()->setChecked(launch);
}

// User action: the index is read back from the menu and passed on unchanged to the delegate.
void ExportController::setExportRangeVariant(QComboBox* sender)
{
    m_exportRange = sender->currentIndex();
    if (m_delegate)
        m_delegate->selectedExportRangeVariant(*this, m_exportRange);
}

// The delegate hears the new title first, so `canLaunchPlayer` below answers for the new format.
void ExportController::setExportFormatVariant(QComboBox* sender)
{
    m_exportFormatName = ExportMenuTitle(sender);
    if (m_delegate)
        m_delegate->selectedExportFormatName(*this, m_exportFormatName);
    const bool can = m_delegate && m_delegate->canLaunchPlayer(*this);
    // The user's wish is kept while a format cannot play: it shows again
    // for the next format that can.
    m_launchPlayerBox->setEnabled(can);
    m_launchPlayerBox->setChecked(can && m_launchPlayerAfterExport);
}

void ExportController::setExportSettingsVariant(QComboBox* sender)
{
    m_exportSettings = sender->currentIndex();
    if (m_delegate)
        m_delegate->selectedExportSettingsVariant(*this, m_exportSettings);
}

// Records only the wish. The checkbox can be clicked only while it is enabled.
void ExportController::setLaunchPlayerAfterExportVariant(QCheckBox* sender)
{
    m_launchPlayerAfterExport = sender->isChecked();
}

// `valid` is preset false, so an entry the delegate leaves unset is disabled, and so is each
// separator. Each pass adds exactly one row, so `insertSeparator(i)` appends. Example: count 4
// with separatorAt 2 asks the delegate for 0, 1 and 3, and row 2 is a separator.
void ExportController::fillMenu(QComboBox* menu, int count, int separatorAt,
                                const std::function<std::optional<std::string>(int, bool*)>& entry)
{
    menu->clear();
    for (int i = 0; i < count; ++i) {
        bool valid = false;
        const std::optional<std::string> title = i == separatorAt ? std::nullopt : entry(i, &valid);
        if (title)
            menu->addItem(QString::fromStdString(*title));
        else
            menu->insertSeparator(i);
        ExportMenuEnable(menu, i, title && valid);
    }
}

// The chosen name is saved before the refill so it can be selected again. Without a delegate the
// count is 0, so the lambda, which dereferences `m_delegate`, is never called.
void ExportController::reloadExporters()
{
    const std::string kept = m_exportFormatName;
    int count = 0;
    if (m_delegate) {
        m_delegate->reloadExportFormats(*this);
        count = m_delegate->numberOfExportFormats(*this);
    }
    fillMenu(formatMenu(), count, -1, [this](int i, bool* valid) {
        return m_delegate->formatNameAt(*this, i, valid);
    });
    if (!kept.empty())
        setExportFormat(kept);
    // The delegate hears the menu's current title, which is empty when the menu is.
    if (m_delegate)
        m_delegate->selectedExportFormatName(*this, ExportMenuTitle(m_formatMenu));
    // When nothing was chosen yet, the name is taken from the row the menu now shows.
    if (m_exportFormatName.empty())
        m_exportFormatName = ExportMenuTitle(m_formatMenu);
    const bool can = m_delegate && m_delegate->canLaunchPlayer(*this);
    m_launchPlayerBox->setEnabled(can);
    m_launchPlayerBox->setChecked(can && m_launchPlayerAfterExport);
}

void ExportController::reloadExportRanges()
{
    const int32_t kept = m_exportRange;
    // Two rows with a delegate, none without; the kept index is then reselected and reported.
    fillMenu(rangeMenu(), m_delegate ? 2 : 0, -1, [this](int i, bool* valid) {
        return m_delegate->rangeVariantName(*this, i, valid);
    });
    setExportRange(kept);
    if (m_delegate)
        m_delegate->selectedExportRangeVariant(*this, m_rangeMenu->currentIndex());
}

void ExportController::reloadExportSettings()
{
    const int32_t kept = m_exportSettings;
    // Four rows with row 2 forced to a separator, so the delegate is asked only for 0, 1 and 3.
    fillMenu(settingsMenu(), m_delegate ? 4 : 0, 2, [this](int i, bool* valid) {
        return m_delegate->settingsVariantName(*this, i, valid);
    });
    setExportSettings(kept);
    if (m_delegate)
        m_delegate->selectedExportSettingsVariant(*this, m_settingsMenu->currentIndex());
}

// The refusal is consumed once: the next check falls back to the panel's own answer (none).
std::optional<bool> ExportController::panelIsValidFilename(NSSavePanelRef, const std::string&)
{
    // A name the delegate turned down keeps the panel open.
    if (m_refusedName) {
        m_refusedName = false;
        return false;
    }
    return std::nullopt;
}

std::optional<bool> ExportController::panelShouldShowFilename(NSSavePanelRef, const std::string& path)
{
    return m_delegate ? m_delegate->panelShouldShowFilename(*this, path) : std::nullopt;
}

// Each call resets the refusal flag. A none answer sets it and hands the panel back the name
// unchanged; the following validity check then keeps the panel open.
std::optional<std::string> ExportController::panelUserEnteredFilename(NSSavePanelRef, const std::string& name,
                                                                      bool confirmed)
{
    if (!m_delegate)
        return std::nullopt;
    const std::optional<std::string> answer = m_delegate->panelUserEnteredFilename(*this, name, confirmed);
    m_refusedName = !answer;
    return answer.value_or(name);
}

// Flags accept a boolean, an integer or a real (non-zero is true); a missing key or another type
// reads false. Titles accept only strings.
void ExportController::restoreGeneralDefaults()
{
    const std::optional<PlistValue::Dictionary> stored =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kExportDefaults);
    auto flag = [&](const char* key) {
        if (!stored)
            return false;
        const auto it = stored->find(key);
        if (it == stored->end())
            return false;
        if (const bool* b = it->second.AsBoolean())
            return *b;
        if (const int64_t* i = it->second.AsInteger())
            return *i != 0;
        if (const double* d = it->second.AsReal())
            return *d != 0.0;
        return false;
    };
    auto title = [&](const char* key) -> std::optional<std::string> {
        if (!stored)
            return std::nullopt;
        const auto it = stored->find(key);
        const std::string* text = it == stored->end() ? nullptr : it->second.AsString();
        return text ? std::optional<std::string>(*text) : std::nullopt;
    };
    setLaunchPlayerAfterExport(flag("launches player"));
    m_extensionHidden = flag("hide file extension");
    // A title is reselected only when the menu has it and the row is enabled. Otherwise the menu
    // keeps its selection.
    auto restore = [](QComboBox* menu, const std::optional<std::string>& wanted) {
        if (!wanted)
            return false;
        const int index = menu->findText(QString::fromStdString(*wanted));
        if (index < 0 || !ExportMenuEnabled(menu, index))
            return false;
        menu->setCurrentIndex(index);
        return true;
    };
    // The range is restored before the format.
    if (restore(rangeMenu(), title("range")))
        setExportRangeVariant(m_rangeMenu);
    // With no restored format, the checkbox still has to reflect the restored launch wish for the
    // current format.
    if (restore(formatMenu(), title("format")))
        setExportFormatVariant(m_formatMenu);
    else {
        const bool can = m_delegate && m_delegate->canLaunchPlayer(*this);
        m_launchPlayerBox->setEnabled(can);
        m_launchPlayerBox->setChecked(can && m_launchPlayerAfterExport);
    }
}

// Menus are stored by title, not index, so a refilled or reordered menu still finds its entry. An
// empty title is stored when nothing is selected. The settings choice is not stored.
void ExportController::storeGeneralDefaults()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    defaults.setObject(PlistValue(PlistValue::Dictionary{
                           {"launches player", PlistValue(m_launchPlayerAfterExport)},
                           {"hide file extension", PlistValue(m_extensionHidden)},
                           {"range", PlistValue(ExportMenuTitle(rangeMenu()))},
                           {"format", PlistValue(ExportMenuTitle(formatMenu()))},
                       }),
                       kExportDefaults);
    // Written out now rather than left to a later save.
    defaults.synchronize();
}
