// Feeds arbitrary bytes, as the bundle's definitions list of bindable
// commands ("UIBindDefinitions"), to the binder: a list that is no
// dictionary builds no binder; any other builds categories, commands and
// their servers, which then take the stored shortcuts, write them back and
// push them to their menu items. A crash, leak or overflow is a finding.

#include "support/BindingFixture.h"

#include "UICategory.h"
#include "UICommand.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BindingBundle bundle;
    bundle.writeFile("Definitions.list", std::string(reinterpret_cast<const char*>(data), size));
    // Each input starts from the same store of shortcuts: the last input's
    // database writes what it holds elsewhere.
    NSUserDefaultsRef::setStandardUserDefaultsFile(bundle.scratch("previous.plist"));
    std::error_code ec;
    std::filesystem::remove(bundle.scratch("defaults.plist"), ec);
    bundle.restartDefaults();
    ChainResolver resolver;
    std::unique_ptr<UIBinder> binder = UIBinder::create(&resolver);
    if (!binder)
        return 0;
    binder->revert();
    for (UICommand* command : binder->allCommands()) {
        (void)command->localizedName();
        (void)binder->commandsWithShortcut(command->shortcut(), command->modifierFlags());
    }
    return 0;
}
