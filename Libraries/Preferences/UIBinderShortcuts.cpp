// The shortcut forms and the replace table of the binder.
#include "UIBinder.h"

#include "String/UnicodeText.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"

#include <filesystem>
#include <optional>

namespace {

// Pairs one modifier bit with the text written for it; the user table keeps its "Name+" text in
// the same storeWord field.
struct UIBinderShortcutsFlag {
    std::uint32_t flag;
    const char* storeWord;
};

// Store order: shift, control, option, command, numeric pad.
const UIBinderShortcutsFlag kUIBinderShortcutsStoreOrder[] = {
    {UIBinder::kShiftKeyMask, "shift"},
    {UIBinder::kControlKeyMask, "ctrl"},
    {UIBinder::kAlternateKeyMask, "alt"},
    {UIBinder::kCommandKeyMask, "cmd"},
    {UIBinder::kNumericPadKeyMask, "num"},
};

// User order: control, option, shift, command, numeric pad, named as a
// Linux keyboard names them (control is Meta, option Alt, command Ctrl).
const UIBinderShortcutsFlag kUIBinderShortcutsUserOrder[] = {
    {UIBinder::kControlKeyMask, "Meta+"},
    {UIBinder::kAlternateKeyMask, "Alt+"},
    {UIBinder::kShiftKeyMask, "Shift+"},
    {UIBinder::kCommandKeyMask, "Ctrl+"},
    {UIBinder::kNumericPadKeyMask, "Num+"},
};

// The replace table, read on first use from the bundle's resources and read
// again when they move; a failed read is tried again.
struct UIBinderShortcutsTable {
    // The resources path the table was read for; a different path on a later call drops the table
    // so it is read again.
    std::filesystem::path resources;
    // Empty until a read succeeds, and left empty after a failed read, so the next lookup tries
    // the file again.
    std::optional<PlistValue> table;
};

// A function-local static, so the cache is built on first use and shared by every lookup.
UIBinderShortcutsTable& UIBinderShortcutsReplaceTable()
{
    static UIBinderShortcutsTable table;
    return table;
}

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so a key such as "é", two
// bytes, counts as one character.
size_t UIBinderShortcutsCharacterCount(std::string_view text)
{
    size_t count = 0;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

// Only the table is dropped: the cached path still matches, but the empty table makes the next
// replaceShortcut read the file again.
void UIBinder_releaseReplaceTable()
{
    UIBinderShortcutsReplaceTable().table.reset();
}

std::string UIBinder::uniformShortcutRepresentation(const std::string& key, std::uint32_t flags)
{
    if (key.empty())
        return key;
    // Only the shift bit decides the case: ("s", shift) gives "S", ("S", command) gives "s".
    return (flags & kShiftKeyMask) ? UnicodeText::ToUpper(key) : UnicodeText::ToLower(key);
}

std::string UIBinder::storeRepresentationOfShortcut(const std::string& key, std::uint32_t flags)
{
    // With no key the store form is empty even when flags are set, so modifiers alone are never
    // stored.
    if (key.empty())
        return {};
    std::string store;
    // The fixed order gives one string per shortcut whatever order the flags were set in: ("s",
    // command|shift) gives "shift-cmd-S".
    for (const UIBinderShortcutsFlag& entry : kUIBinderShortcutsStoreOrder) {
        if (flags & entry.flag)
            store.append(entry.storeWord).push_back('-');
    }
    return store + UnicodeText::ToUpper(key);
}

// Splits at each "-"; "cmd-shift-S" gives command|shift and key "S". Words may come in any order,
// unknown words and longer components are skipped, and only the first one-character component
// becomes the key, taking its case from the flags seen so far.
std::string UIBinder::shortcutFromStoreRepresentation(const std::string& store, std::uint32_t* flags)
{
    std::uint32_t gathered = 0;
    std::string key;
    bool haveKey = false;
    int emptyComponents = 0;
    size_t start = 0;
    while (true) {
        const size_t dash = store.find('-', start);
        const std::string_view component =
            std::string_view(store).substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        bool isFlag = false;
        for (const UIBinderShortcutsFlag& entry : kUIBinderShortcutsStoreOrder) {
            if (component == entry.storeWord) {
                gathered |= entry.flag;
                isFlag = true;
            }
        }
        if (!isFlag) {
            if (component.empty()) {
                // The first empty component is the separator before a "-"
                // key; the next one is that key.
                if (++emptyComponents > 1 && !haveKey) {
                    key = "-";
                    haveKey = true;
                }
            } else if (!haveKey && UIBinderShortcutsCharacterCount(component) == 1) {
                key = uniformShortcutRepresentation(std::string(component), gathered);
                haveKey = true;
            }
        }
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    // The flags pointer may be null when only the key is wanted.
    if (flags)
        *flags = gathered;
    return key;
}

std::string UIBinder::userRepresentationOfShortcut(const std::string& key, std::uint32_t flags)
{
    std::string user;
    // ("s", shift|command) gives "Shift+Ctrl+" and then the upper-case key passed through the
    // table's "user" entry.
    for (const UIBinderShortcutsFlag& entry : kUIBinderShortcutsUserOrder) {
        if (flags & entry.flag)
            user += entry.storeWord;
    }
    return user + replaceUserRepresentation(UnicodeText::ToUpper(key));
}

std::string UIBinder::replaceShortcut(const std::string& key, std::string_view representation)
{
    UIBinderShortcutsTable& cache = UIBinderShortcutsReplaceTable();
    std::filesystem::path resources = NSBundle_resourcesPath();
    // A moved resources folder invalidates the cached table.
    if (cache.resources != resources)
        cache.table.reset();
    std::optional<PlistValue>& table = cache.table;
    if (!table) {
        // The path is recorded before the read, so a failed read still counts as tried for this
        // path; only the empty table makes the next call read again.
        cache.resources = std::move(resources);
        const std::filesystem::path path = NSBundle_pathForResource("UIBindReplaceTable", "list");
        // A missing file or a read that throws leaves the table empty, and the key comes back
        // unchanged.
        try {
            if (!path.empty())
                table = PlistXml_ReadFile(path);
        } catch (const std::exception&) {
            table.reset();
        }
    }
    if (!table)
        return key;
    const PlistValue* entry = table->Find(key);
    // The table must map the key to a dictionary whose entry under "user" or "target" is a string;
    // a miss at any level returns the key itself.
    const PlistValue* value = entry && entry->AsDictionary() ? entry->Find(representation) : nullptr;
    return value && value->AsString() ? *value->AsString() : key;
}

std::string UIBinder::replaceUserRepresentation(const std::string& key)
{
    return replaceShortcut(key, "user");
}

std::string UIBinder::replaceTargetRepresentation(const std::string& key)
{
    return replaceShortcut(key, "target");
}

std::string UIBinder_selectorNameWithColon(const std::string& name)
{
    // "save" gives "save:", and "save:" stays as it is.
    return name.ends_with(':') ? name : name + ':';
}
