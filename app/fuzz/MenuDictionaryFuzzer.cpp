// Feeds arbitrary bytes, as a menu dictionary (the main menu's, a window's
// or a toolbar item's menu form) or as the menu description list of the
// menu repository, to the shell's readers: menus and their items are built
// from a dictionary, paths of a list are filed and resolved. Whatever the
// list holds, the result is a menu or nothing. A crash, leak or overflow is
// a finding.

#include "AppFuzzSupport.h"

#include "Shell/MenuFromDictionary.h"
#include "Shell/MenuRepository.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace {

// Walks the menus the repository resolves paths to: the root's children
// by index, as the menu bar's are.
class MenuDictionaryFuzzerDispatcher : public MenuRepositoryDispatcher {
public:
    QObject* menuWithIndex(int index, QObject* parent) override
    {
        auto* menu = qobject_cast<QMenu*>(parent);
        if (!menu || index < 0 || index >= menu->actions().size())
            return nullptr;
        return menu->actions().at(index)->menu();
    }
};

void MenuDictionaryFuzzerWalk(const QMenu* menu, int depth)
{
    if (!menu || depth > 64)
        return;
    for (const QAction* item : menu->actions()) {
        (void)item->text();
        (void)item->shortcut();
        MenuDictionaryFuzzerWalk(item->menu(), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PlistValue> value = AppFuzz_read(data, size);
    if (!value)
        return 0;
    try {
        // A main menu is filed under "main_menu"; any other dictionary is a
        // menu itself.
        const PlistValue* dictionary = value->Find("main_menu") ? value->Find("main_menu") : &*value;
        std::unique_ptr<QMenu> menu(Menu_withDictionary(dictionary));
        MenuDictionaryFuzzerWalk(menu.get(), 0);
        std::unique_ptr<QAction> item(MenuItem_withDictionary(dictionary, nullptr));
        MenuDictionaryFuzzerDispatcher dispatcher;
        MenuRepository repository(menu.get(), &*value, &dispatcher);
        if (const PlistValue::Array* paths = value->AsArray()) {
            for (const PlistValue& path : *paths) {
                const std::string* text = path.AsString();
                if (!text)
                    continue;
                (void)repository.resolveMenuPath(*text);
                (void)repository.indexOfPath(*text);
                (void)repository.maxIndexOfPath(*text);
            }
            for (const PlistValue& path : *paths)
                if (const std::string* text = path.AsString())
                    repository.removeMenuPath(*text);
        }
    } catch (const ShellAssertion&) {
    }
    AppFuzz_settle();
    return 0;
}
