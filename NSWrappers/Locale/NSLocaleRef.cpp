/*
 * Answers the decimal separator and the preferred localizations, each with an override kept in a
 * function-local static. An empty override means the default is answered.
 */
#include "Locale/NSLocaleRef.h"

#include <langinfo.h>
#include <locale.h>

namespace {

std::string& SeparatorOverride()
{
    static std::string separator;
    return separator;
}

std::vector<std::string>& LocalizationsOverride()
{
    static std::vector<std::string> localizations;
    return localizations;
}

std::string UserSeparator()
{
    // A locale object of its own leaves the process-wide locale alone, which
    // the stored formats rely on.
    const locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return ".";
    const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
    // A missing or empty radix character also falls back to ".".
    std::string separator = radix && *radix ? radix : ".";
    ::freelocale(user);
    return separator;
}

} // namespace

std::string NSLocale_decimalSeparator()
{
    if (!SeparatorOverride().empty())
        return SeparatorOverride();
    // Read once per process: later changes to the locale environment are not seen, while the
    // override takes effect at once.
    static const std::string user = UserSeparator();
    return user;
}

void NSLocale_setDecimalSeparator(const std::string& separator) { SeparatorOverride() = separator; }

std::vector<std::string> NSBundle_preferredLocalizations()
{
    if (!LocalizationsOverride().empty())
        return LocalizationsOverride();
    // With no override set, the list is always the single entry "English".
    return {"English"};
}

void NSBundle_setPreferredLocalizations(const std::vector<std::string>& localizations)
{
    LocalizationsOverride() = localizations;
}
