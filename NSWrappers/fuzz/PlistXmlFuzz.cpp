#include "PropertyList/PlistXml.h"

#include <cstddef>
#include <cstdint>

// A value read from any bytes must write and read back to itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlistValue value;
    try {
        value = PlistXml_Read(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const PlistError&) {
        return 0;
    }
    try {
        const std::string text = PlistXml_Write(value);
        const PlistValue again = PlistXml_Read(text);
        // NaN never equals itself; anything else must survive unchanged.
        if (!(again == value) && text.find("<real>nan</real>") == std::string::npos)
            __builtin_trap();
    } catch (const PlistError&) {
        // Strings with NUL (from &#0;) and far dates cannot be written.
    }
    return 0;
}
