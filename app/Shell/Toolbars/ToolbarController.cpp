/*
 * Reads a toolbar dictionary from the bundle once and turns it into a toolbar and its items.
 * setupToolbarToWindow makes the toolbar, from the dictionary's className when that class is a
 * QtToolbar, sets this controller as its delegate and attaches it to the window. The toolbar then
 * asks the delegate for the default and allowed identifiers and for each item, which
 * setupToobarItem fills from the entry under itemInfoByIdentifier. Identifiers read from the
 * dictionary pass through the substitution table, so standard names become the toolbar's own.
 * Objects made through the class registry stay in a unique_ptr until a new owner takes them.
 */
#include "Shell/Toolbars/ToolbarController.h"

#include "Shell/ClassRegistry.h"
#include "Shell/DictionaryCreation.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/ShellAssertion.h"
#include "Shell/ShellNamedImage.h"
#include "Shell/Toolbars/ToolbarItemView.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "PropertyList/PlistXml.h"
#include "QtCommandRouting.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The text looked up in the table the dictionary names under `tableKey`;
// the text itself when it names none.
QString ToolbarControllerText(const PlistValue& spec, const std::string& text, std::string_view tableKey)
{
    if (const std::string* table = spec.FindString(tableKey))
        return QString::fromStdString(NSBundle_localizedString(text, *table));
    return QString::fromStdString(text);
}

// A registered object of the named class when it is also a T.
template <class T>
std::unique_ptr<QObject> ToolbarControllerCreate(const std::string& className, T*& as)
{
    // The registry's object is owned here; when it is not a T, it is destroyed on return and `as`
    // is left null.
    std::unique_ptr<QObject> object(ClassRegistry::shared().create(className));
    as = dynamic_cast<T*>(object.get());
    return as ? std::move(object) : nullptr;
}

// Menu forms are built by the class the item info names, or by a plain
// menu item; a named class that cannot build one builds nothing.
QAction* ToolbarControllerMenuItem(const std::string* builder, const QString& title, const std::string& action)
{
    QAction* item = nullptr;
    if (!builder) {
        item = new QAction(title);
    } else {
        QAction* made = nullptr;
        if (auto object = ToolbarControllerCreate(*builder, made)) {
            // The object is the action itself, so the unique_ptr gives up ownership and the caller
            // takes it.
            object.release();
            item = made;
            item->setText(title);
        }
    }
    // An empty action string leaves the menu item without a selector.
    if (item && !action.empty())
        QtAction_setSelector(item, action);
    return item;
}

// With a builder class, the object must be both a QAction and a DictionaryCreation and must accept
// the dictionary; otherwise it is destroyed and null is returned.
QAction* ToolbarControllerMenuItemWithDictionary(const std::string* builder, const PlistValue* dictionary)
{
    if (!builder)
        return MenuItem_withDictionary(dictionary, nullptr);
    DictionaryCreation* creation = nullptr;
    auto object = ToolbarControllerCreate(*builder, creation);
    auto* item = dynamic_cast<QAction*>(object.get());
    // item is tested first, and a non-null object implies creation was set, so creation is
    // dereferenced only when it is valid.
    if (!item || !creation->initWithDictionary(dictionary))
        return nullptr;
    object.release();
    return item;
}

} // namespace

ToolbarController::ToolbarController(std::optional<std::string> dictionaryName, std::optional<std::string> identifier)
    : m_dictionaryName(std::move(dictionaryName)), m_identifier(std::move(identifier))
{
}

ToolbarController::~ToolbarController()
{
    // m_toolbar is a QPointer, so a toolbar already deleted elsewhere reads as null here and
    // deleting null does nothing.
    delete m_toolbar.data();
}

const PlistValue* ToolbarController::toolbarSpec()
{
    // m_specRead makes the read happen at most once, even when it fails; an unreadable file leaves
    // m_toolbarSpec empty for good.
    if (!m_specRead && m_dictionaryName) {
        m_specRead = true;
        const std::filesystem::path path = NSBundle_pathForResource(*m_dictionaryName, "toolbar");
        if (!path.empty()) {
            try {
                PlistValue spec = PlistXml_ReadFile(path);
                // Only a dictionary at the top level is kept; any other property list is dropped
                // as if it were unreadable.
                if (spec.AsDictionary())
                    m_toolbarSpec = std::move(spec);
            } catch (const std::exception& error) {
                ShellLog("toolbar dictionary \"" + *m_dictionaryName + "\" is unreadable: " + error.what());
            }
        }
    }
    return m_toolbarSpec ? &*m_toolbarSpec : nullptr;
}

void ToolbarController::setupToolbarToWindow(QWidget* window)
{
    const PlistValue* spec = toolbarSpec();
    if (!spec || !window || !m_identifier)
        return;
    QtToolbar* toolbar = nullptr;
    std::unique_ptr<QObject> made;
    if (const std::string* className = spec->FindString("className"))
        made = ToolbarControllerCreate(*className, toolbar);
    // When className is missing, unregistered or not a QtToolbar, a plain QtToolbar is made with
    // the identifier.
    if (made) {
        made.release();
        toolbar->initWithIdentifier(*m_identifier);
    } else {
        toolbar = new QtToolbar(*m_identifier);
    }
    // A toolbar from an earlier call is deleted before the new one takes its place.
    delete m_toolbar.data();
    m_toolbar = toolbar;
    toolbar->setAllowsUserCustomization(true);
    toolbar->setAutosavesConfiguration(true);
    toolbar->setDisplayMode(QtToolbar::DisplayModeIconOnly);
    toolbar->setDelegate(this);
    m_window = window;
    // The check is taken before the toolbar is attached, and the dictionary's configuration is
    // applied only when no saved one was found.
    const bool saved = writtenInUserDefaults();
    toolbar->attachToWindow(window);
    if (!saved)
        setupToolbarConfiguration();
}

bool ToolbarController::writtenInUserDefaults() const
{
    if (!m_identifier)
        return false;
    // Substring match: an identifier "Main" also matches a key such as "MainWindowFrame", so any
    // key that contains it counts as a saved configuration.
    const PlistValue::Dictionary all = NSUserDefaultsRef::standardUserDefaults().dictionaryRepresentation();
    return std::any_of(all.begin(), all.end(),
                       [this](const auto& entry) { return entry.first.find(*m_identifier) != std::string::npos; });
}

void ToolbarController::setupToolbarConfiguration()
{
    if (!m_toolbar)
        return;
    const PlistValue* spec = toolbarSpec();
    const PlistValue* configuration = spec ? spec->Find("configuration") : nullptr;
    // Without a configuration dictionary, the same settings as in setupToolbarToWindow apply.
    if (!configuration || !configuration->AsDictionary()) {
        m_toolbar->setAllowsUserCustomization(true);
        m_toolbar->setAutosavesConfiguration(true);
        m_toolbar->setDisplayMode(QtToolbar::DisplayModeIconOnly);
        return;
    }
    const std::string* customization = configuration->FindString("userCustomization");
    // A missing value counts as YES; any value other than YES or NO leaves the setting as it is.
    if (!customization || *customization == "YES")
        m_toolbar->setAllowsUserCustomization(true);
    else if (*customization == "NO")
        m_toolbar->setAllowsUserCustomization(false);
    // Visibility changes only for an explicit YES or NO; otherwise the toolbar keeps its current
    // state.
    if (const std::string* visible = configuration->FindString("visible")) {
        if (*visible == "YES")
            m_toolbar->setShown(true);
        else if (*visible == "NO")
            m_toolbar->setShown(false);
    }
    const auto mode = configuration->FindInteger("displayMode");
    // displayMode is taken as a raw integer; when it is missing the mode is icon only.
    m_toolbar->setDisplayMode(mode ? static_cast<int>(*mode) : QtToolbar::DisplayModeIconOnly);
    const std::string* autosaves = configuration->FindString("autosaves");
    if (!autosaves || *autosaves == "YES")
        m_toolbar->setAutosavesConfiguration(true);
    else if (*autosaves == "NO")
        m_toolbar->setAutosavesConfiguration(false);
}

bool ToolbarController::setupToobarItem(QtToolbarItem* item, const std::string& identifier)
{
    const PlistValue* spec = toolbarSpec();
    const PlistValue* infos = spec ? spec->Find("itemInfoByIdentifier") : nullptr;
    // The item infos must be a dictionary; the assertion comes before infos is dereferenced.
    ShellAssert(infos && infos->AsDictionary(), "[_toolbarSpec objectForKey:@\"itemInfoByIdentifier\"] is a dictionary");
    const PlistValue* info = infos->Find(identifier);
    // An identifier without an info dictionary gives false, and itemForItemIdentifier then deletes
    // the item and returns null.
    if (!info || !info->AsDictionary())
        return false;

    if (const std::string* label = info->FindString("label"))
        item->setLabel(ToolbarControllerText(*spec, *label, "labelStringsTable"));
    if (const std::string* label = info->FindString("paletteLabel"))
        item->setPaletteLabel(ToolbarControllerText(*spec, *label, "paletteLabelStringsTable"));
    if (const std::string* tip = info->FindString("toolTip"))
        item->setItemToolTip(ToolbarControllerText(*spec, *tip, "toolTipStringsTable"));

    const std::string* builder = info->FindString("menuRepresentationCreator");
    const PlistValue* menuForm = info->Find("menuRepresentation");
    // A creatorClassName makes a custom-view item; without one the item is an image button with an
    // image and an action.
    if (const std::string* creator = info->FindString("creatorClassName")) {
        DictionaryCreation* creation = nullptr;
        auto object = ToolbarControllerCreate(*creator, creation);
        auto* view = dynamic_cast<QWidget*>(object.get());
        // The object must be a QWidget and a DictionaryCreation that accepts
        // customViewClassDescription; otherwise it is destroyed and the item gets no view.
        if (view && creation->initWithDictionary(info->Find("customViewClassDescription"))) {
            object.release();
            auto* itemView = dynamic_cast<ToolbarItemView*>(view);
            if (itemView)
                itemView->setToolbarItem(item);
            item->setView(view);
            // Both sizes start at the view's size and only the width is overridden: a 120x22 view
            // with minWidth 80 gets a minimum of 80x22 and a maximum of 120x22.
            QSizeF minSize = view->size();
            QSizeF maxSize = view->size();
            if (const auto width = info->FindInteger("minWidth"))
                minSize.setWidth(static_cast<double>(*width));
            if (const auto width = info->FindInteger("maxWidth"))
                maxSize.setWidth(static_cast<double>(*width));
            item->setMinSize(minSize);
            item->setMaxSize(maxSize);
            // An explicit menuRepresentation is handled after this branch; without one, a menu
            // form is made from the item's label, the view's action and the item's icon.
            if (!menuForm) {
                QAction* form =
                    ToolbarControllerMenuItem(builder, item->label(), itemView ? itemView->viewAction() : std::string());
                if (form) {
                    form->setIcon(item->icon());
                    item->setMenuFormRepresentation(form);
                }
            }
        }
    } else {
        if (const std::string* imageName = info->FindString("imageName")) {
            if (const auto image = ShellNamedImage(*imageName))
                item->setImage(QIcon(QPixmap::fromImage(*image)));
        }
        if (const std::string* action = info->FindString("action"))
            item->setItemAction(*action);
    }
    // Built with the same builder class as above; when the build fails, no menu form is set here.
    if (menuForm) {
        if (QAction* form = ToolbarControllerMenuItemWithDictionary(builder, menuForm))
            item->setMenuFormRepresentation(form);
    }
    return true;
}

QtToolbarItem* ToolbarController::itemForItemIdentifier(QtToolbar*, const std::string& identifier, bool)
{
    const PlistValue* spec = toolbarSpec();
    QtToolbarItem* item = nullptr;
    std::unique_ptr<QObject> made;
    // Items are of itemClassName when that class is registered and is a QtToolbarItem; otherwise
    // they are plain QtToolbarItems.
    if (const std::string* className = spec ? spec->FindString("itemClassName") : nullptr)
        made = ToolbarControllerCreate(*className, item);
    // owned deletes the item when the dictionary has no info for the identifier, so the toolbar
    // receives null.
    std::unique_ptr<QtToolbarItem> owned;
    if (made) {
        made.release();
        owned.reset(item);
        item->initWithItemIdentifier(identifier);
    } else {
        owned = std::make_unique<QtToolbarItem>(identifier);
    }
    if (!setupToobarItem(owned.get(), identifier))
        return nullptr;
    return owned.release();
}

std::vector<std::string> ToolbarController::identifierList(const char* key)
{
    std::vector<std::string> identifiers;
    const PlistValue* spec = toolbarSpec();
    const PlistValue* list = spec ? spec->Find(key) : nullptr;
    if (list && list->AsArray()) {
        // Entries that are not strings are skipped.
        for (const PlistValue& identifier : *list->AsArray()) {
            if (const std::string* text = identifier.AsString())
                identifiers.push_back(*text);
        }
    }
    // Standard names are replaced after reading, so "NSToolbarSpaceItemIdentifier" in a dictionary
    // becomes QtToolbarSpaceItemIdentifier.
    mergeArrayWithSub(&identifiers);
    return identifiers;
}

std::vector<std::string> ToolbarController::defaultItemIdentifiers(QtToolbar*)
{
    return identifierList("defaultItemIdentifiers");
}

std::vector<std::string> ToolbarController::allowedItemIdentifiers(QtToolbar*)
{
    return identifierList("allowedItemIdentifiers");
}

void ToolbarController::toolbarWillAddItem(QtToolbar*, QtToolbarItem* item)
{
    // Only views that are ToolbarItemViews hear of their placement; the camera list creates its
    // model at this point.
    if (auto* view = dynamic_cast<ToolbarItemView*>(item->view()))
        view->willBePlacedIntoToolbar();
}

void ToolbarController::toolbarDidRemoveItem(QtToolbar*, QtToolbarItem* item)
{
    if (auto* view = dynamic_cast<ToolbarItemView*>(item->view()))
        view->didRemoveFromToolbar();
}

const std::vector<std::pair<std::string, std::string>>& ToolbarController::sharedSubstitutionArray()
{
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"NSToolbarPrintItemIdentifier", QtToolbarPrintItemIdentifier},
        {"NSToolbarShowFontsItemIdentifier", QtToolbarShowFontsItemIdentifier},
        {"NSToolbarCustomizeToolbarItemIdentifier", QtToolbarCustomizeToolbarItemIdentifier},
        {"NSToolbarFlexibleSpaceItemIdentifier", QtToolbarFlexibleSpaceItemIdentifier},
        {"NSToolbarSpaceItemIdentifier", QtToolbarSpaceItemIdentifier},
        {"NSToolbarSeparatorItemIdentifier", QtToolbarSeparatorItemIdentifier},
        {"NSToolbarShowColorsItemIdentifier", QtToolbarShowColorsItemIdentifier},
    };
    return table;
}

void ToolbarController::mergeArrayWithSub(std::vector<std::string>* identifiers)
{
    if (!identifiers)
        return;
    for (const auto& [text, identifier] : sharedSubstitutionArray()) {
        // Each pass replaces one occurrence and then searches again from the start until none is
        // left, so every duplicate is replaced.
        for (auto found = std::find(identifiers->begin(), identifiers->end(), text); found != identifiers->end();
             found = std::find(identifiers->begin(), identifiers->end(), text))
            *found = identifier;
    }
}
