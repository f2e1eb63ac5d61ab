/*
 * Builds a list of command categories from a property-list definitions file named in the bundle's
 * info dictionary. It links each defined command to a target server supplied by a resolver. It
 * also moves the categories' bindings between the user defaults under one key and exported or
 * imported files. A successful create makes the binder the shared one until it is destroyed. Two
 * dirty flags let apply write defaults and resync connections only after bindings were adopted,
 * and a nesting count folds content-change notifications into one posted when the count falls to
 * zero.
 */
#include "UIBinder.h"

#include "UICategory.h"
#include "UICommand.h"
#include "UIResolverProtocol.h"
#include "UIlessTarget.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "PropertyList/PlistXml.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

// Called by the destructor only after every category has been detached and released.
void UIBinder_releaseReplaceTable();

namespace {

// Set by create on success, cleared by create on failure and by the destructor of that same
// binder, so sharedBinder returns null when no binder is live.
UIBinder* g_UIBinderShared = nullptr;

// User-defaults key that revert reads and apply writes, and the wrapper key importBindingsFromFile
// looks for first.
const char* const kUIBinderBindingKey = "CommandBinding";

std::function<void(const std::string&)>& UIBinderReporter()
{
    // A function-local static, so setExceptionReporter works whether or not a binder exists; it is
    // empty until set.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void UIBinderReport(const std::string& text)
{
    if (UIBinderReporter())
        UIBinderReporter()(text);
    else
        std::cerr << "command binding: " << text << '\n';
}

const std::string* UIBinderString(const PlistValue& dictionary, std::string_view key)
{
    return dictionary.FindString(key);
}

// A property-list file as text, parsed; none when it is no property list.
std::optional<PlistValue> UIBinderReadList(const std::filesystem::path& path)
{
    // Any std::exception from the reader becomes an empty optional, so callers treat it the same
    // as a file that is no property list.
    try {
        return PlistXml_ReadFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void UIBinder::setExceptionReporter(std::function<void(const std::string&)> reporter)
{
    UIBinderReporter() = std::move(reporter);
}

UIBinder::UIBinder(UIResolverProtocol* resolver) : m_resolver(resolver) {}

std::unique_ptr<UIBinder> UIBinder::create(UIResolverProtocol* resolver)
{
    std::unique_ptr<UIBinder> binder(new UIBinder(resolver));
    // Content changes from the categories added during construction are held back, and the pop on
    // success posts at most one notification.
    binder->pushNotificationState();
    const std::optional<PlistValue> name = NSBundle_objectForInfoDictionaryKey("UIBindDefinitions");
    // The info-dictionary entry must be a string; a missing or non-string entry passes an empty
    // name, which construction rejects.
    const bool built = binder->constructFromDefinitionsFileName(name && name->AsString() ? *name->AsString() : "");
    if (!built) {
        // The unique_ptr destroys the partly built binder on return.
        g_UIBinderShared = nullptr;
        return nullptr;
    }
    binder->popNotificationState();
    g_UIBinderShared = binder.get();
    return binder;
}

UIBinder::~UIBinder()
{
    // Commands drop their servers (which leave the chain) before anything
    // else goes.
    for (const auto& category : m_categories)
        category->setBinder(nullptr);
    m_categories.clear();
    UIBinder_releaseReplaceTable();
    // Only a binder that is the shared one clears the pointer, so destroying another instance
    // leaves the shared binder in place.
    if (g_UIBinderShared == this)
        g_UIBinderShared = nullptr;
}

UIBinder* UIBinder::sharedBinder()
{
    return g_UIBinderShared;
}

bool UIBinder::constructFromDefinitionsFileName(const std::string& name)
{
    if (name.empty()) {
        UIBinderReport("Invalid parameter not satisfying: definitionsFile");
        return false;
    }
    // An empty path means the resource was not found and is treated like an unreadable file.
    const std::filesystem::path path = NSBundle_pathForResource(name, "list");
    const std::optional<PlistValue> definitions = path.empty() ? std::nullopt : UIBinderReadList(path);
    if (!definitions || !definitions->AsDictionary()) {
        UIBinderReport("definitions && [definitions isKindOfClass:[NSDictionary class]]");
        return false;
    }
    // Non-string entries are skipped; duplicate names each still make a category, and
    // categoryWithName then finds only the first.
    if (const PlistValue* categories = definitions->Find("categories"); categories && categories->AsArray()) {
        for (const PlistValue& category : *categories->AsArray()) {
            if (const std::string* text = category.AsString())
                addCategory(std::make_unique<UICategory>(*text));
        }
    }
    // Commands by name, for the connections; a command no category takes
    // is gone when construction ends.
    std::map<std::string, UICommand*, std::less<>> byName;
    std::vector<std::unique_ptr<UICommand>> homeless;
    if (const PlistValue* commands = definitions->Find("commands"); commands && commands->AsArray()) {
        for (const PlistValue& entry : *commands->AsArray()) {
            if (!entry.AsDictionary())
                continue;
            const std::string* commandName = UIBinderString(entry, "name");
            if (!commandName)
                continue;
            auto command = std::make_unique<UICommand>(*commandName);
            UICommand* raw = command.get();
            const std::string* categoryName = UIBinderString(entry, "category");
            UICategory* category = categoryName ? categoryWithName(*categoryName) : nullptr;
            if (category)
                category->addCommand(std::move(command));
            else
                homeless.push_back(std::move(command));
            // A later command with the same name replaces the earlier one here; the raw pointer
            // stays valid through this function because either a category or homeless owns it.
            byName[*commandName] = raw;
        }
    }
    if (const PlistValue* connections = definitions->Find("connections"); connections && connections->AsArray()) {
        for (const PlistValue& entry : *connections->AsArray()) {
            if (!entry.AsDictionary())
                continue;
            // The resolver is asked for every dictionary entry, even one naming an unknown
            // command; with no resolver the target becomes null.
            std::shared_ptr<UIlessTarget> server =
                m_resolver ? m_resolver->serverForTargetDescription(*entry.AsDictionary()) : nullptr;
            const std::string* commandName = UIBinderString(entry, "command");
            const auto found = commandName ? byName.find(*commandName) : byName.end();
            if (found != byName.end())
                found->second->setTarget(std::move(server));
        }
    }
    // Returns true even when the categories, commands or connections keys are missing or not
    // arrays.
    return true;
}

UICategory* UIBinder::categoryWithName(std::string_view name) const
{
    for (const auto& category : m_categories) {
        if (category->name() == name)
            return category.get();
    }
    return nullptr;
}

std::vector<UICommand*> UIBinder::allCommands() const
{
    std::vector<UICommand*> all;
    for (const auto& category : m_categories) {
        for (const auto& command : category->allCommands())
            all.push_back(command.get());
    }
    return all;
}

std::vector<UICommand*> UIBinder::commandsWithShortcut(const std::string& key, std::uint32_t flags) const
{
    // Key and flags are normalized before comparison; when normalization yields an empty string,
    // no command is returned.
    const std::uint32_t masked = uniformModifierFlags(flags);
    const std::string uniform = uniformShortcutRepresentation(key, masked);
    std::vector<UICommand*> found;
    if (uniform.empty())
        return found;
    // Only commands owned by categories are searched, and results follow category order.
    for (UICommand* command : allCommands()) {
        if (command->sameShortcut(uniform, masked))
            found.push_back(command);
    }
    return found;
}

void UIBinder::revert()
{
    try {
        const std::optional<PlistValue::Dictionary> stored =
            NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kUIBinderBindingKey);
        // A missing stored dictionary becomes an empty one, and adopting it still marks the binder
        // dirty, so the apply below rewrites defaults and resyncs connections.
        const PlistValue::Dictionary bindings = stored.value_or(PlistValue::Dictionary{});
        adoptDefaultsFromDictionary(&bindings);
    } catch (const std::exception& failure) {
        UIBinderReport(failure.what());
    }
    // Runs even when reading or adopting threw and was reported.
    apply();
}

void UIBinder::apply()
{
    try {
        NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
        // The sync writes into the stored dictionary rather than a fresh one; when nothing is
        // dirty, the stored dictionary is written back unchanged.
        PlistValue::Dictionary bindings = defaults.dictionaryForKey(kUIBinderBindingKey).value_or(PlistValue::Dictionary{});
        syncDefaultsToDictionary(bindings);
        defaults.setObject(PlistValue(std::move(bindings)), kUIBinderBindingKey);
        defaults.synchronize();
        // Connections are resynced only after the defaults were saved; a throw from setObject or
        // synchronize skips this.
        syncConnection();
    } catch (const std::exception& failure) {
        UIBinderReport(failure.what());
    }
    // Posted even when an exception was reported above.
    NSNotificationCenterRef::defaultCenter().postNotificationName("UIBinderPreferencesChangedNotification");
}

bool UIBinder::importBindingsFromFile(const std::filesystem::path& path)
{
    const std::optional<PlistValue> file = UIBinderReadList(path);
    if (!file || !file->AsDictionary())
        return false;
    // Accepts either a top-level CommandBinding dictionary or a bare bindings dictionary, which is
    // the form exportBindingsToFile writes.
    const PlistValue* wrapped = file->Find(kUIBinderBindingKey);
    const PlistValue::Dictionary* bindings =
        wrapped && wrapped->AsDictionary() ? wrapped->AsDictionary() : file->AsDictionary();
    adoptDefaultsFromDictionary(bindings);
    return true;
}

bool UIBinder::exportBindingsToFile(const std::filesystem::path& path)
{
    // syncDefaultsToDictionary writes nothing while m_defaultsDirty is false, so the categories
    // enforce their state first; the sync then clears that flag.
    enforceDirtyState();
    try {
        PlistValue::Dictionary bindings;
        syncDefaultsToDictionary(bindings);
        PlistXml_WriteFile(path, PlistValue(std::move(bindings)));
        return true;
    } catch (const std::exception& failure) {
        UIBinderReport(failure.what());
        return false;
    }
}

void UIBinder::enforceDirtyState()
{
    for (const auto& category : m_categories)
        category->enforceDirtyState();
}

// Each flag is cleared on its own, by syncDefaultsToDictionary and syncConnection respectively.
void UIBinder::markDirty()
{
    m_defaultsDirty = true;
    m_connectionsDirty = true;
}

void UIBinder::syncConnection()
{
    if (!m_connectionsDirty)
        return;
    for (const auto& category : m_categories)
        category->syncConnection();
    m_connectionsDirty = false;
}

void UIBinder::syncDefaultsToDictionary(PlistValue::Dictionary& dictionary)
{
    if (!m_defaultsDirty)
        return;
    for (const auto& category : m_categories)
        category->syncDefaultsToDictionary(dictionary);
    m_defaultsDirty = false;
}

void UIBinder::adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary)
{
    if (!dictionary)
        return;
    for (const auto& category : m_categories)
        category->adoptDefaultsFromDictionary(dictionary);
    markDirty();
}

std::string UIBinder::localizedNameForCommand(const std::string& name) const
{
    // The lookup key is the name plus a suffix; for example "copy" looks up "copy_command" in the
    // m_stringsFileName table.
    return NSBundle_localizedString(name + "_command", m_stringsFileName);
}

std::string UIBinder::localizedDescriptionForCommand(const std::string& name) const
{
    return NSBundle_localizedString(name + "_description", m_stringsFileName);
}

std::string UIBinder::localizedNameForCategory(const std::string& name) const
{
    return NSBundle_localizedString(name + "_category", m_stringsFileName);
}

void UIBinder::addCategory(std::unique_ptr<UICategory> category)
{
    if (!category)
        return;
    // The change noted below only posts once the count returns to zero, so an enclosing push, as
    // in create, folds it into a single notification.
    pushNotificationState();
    category->setBinder(this);
    m_categories.push_back(std::move(category));
    noteContentChanged();
    popNotificationState();
}

// Gives ownership back to the caller; returns null when the pointer is not in the list.
std::unique_ptr<UICategory> UIBinder::removeCategory(UICategory* category)
{
    for (auto it = m_categories.begin(); it != m_categories.end(); ++it) {
        if (it->get() != category)
            continue;
        pushNotificationState();
        std::unique_ptr<UICategory> removed = std::move(*it);
        m_categories.erase(it);
        // The binder is cleared after erasing, while the returned pointer still owns the category.
        removed->setBinder(nullptr);
        noteContentChanged();
        popNotificationState();
        return removed;
    }
    return nullptr;
}

void UIBinder::popNotificationState()
{
    // When three categories are added inside create, each note only sets m_changed, and the final
    // pop that brings the count to zero posts once.
    --m_accumState;
    if (m_accumState == 0 && m_changed)
        noteContentChanged();
}

void UIBinder::noteContentChanged()
{
    if (m_accumState > 0) {
        m_changed = true;
        return;
    }
    // The flag is reset before posting, so an observer that changes content again causes a new
    // notification.
    m_changed = false;
    NSNotificationCenterRef::defaultCenter().postNotificationName("UIBinderContentChangedNotification", this);
}
