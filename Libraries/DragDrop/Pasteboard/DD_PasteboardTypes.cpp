#include "Pasteboard/DD_PasteboardTypes.h"

const std::string& GetZarvonixDropObjectDescriptorFormat()
{
    static const std::string type("Zarvonix Technologies Drop Objects Descriptor");
    return type;
}

const std::string& GetZarvonixDropObjectFormat()
{
    static const std::string type("Zarvonix Technologies Drop Objects");
    return type;
}
