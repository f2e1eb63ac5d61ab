/*
 * Each format name is a function-local static string built on first call. Callers therefore get a
 * reference that stays valid for the rest of the program, with the same text every time for
 * writing and for reading.
 */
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

const std::string& GetZarvonixDopeObjectFormat()
{
    static const std::string type("Zarvonix Technologies Dope Object");
    return type;
}

const std::string& GetZarvonixCellsObjectFormat()
{
    static const std::string type("Zarvonix Technologies Cells Object");
    return type;
}

const std::string& GetQuenloVectorFormat()
{
    static const std::string type("Quenlo Vector");
    return type;
}
