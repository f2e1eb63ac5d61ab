/*
 * Thin wrappers that wrap the results of the bundle's string lookup, the PathText path operations
 * and FormatText as UT_String values, each passing the argument's UTF-8 text in through str().
 * Nothing is cached or shared between calls: every function forwards once and builds its result
 * from a std::string_view of what came back.
 */
#include "Text/LocalizedText.h"

#include "Bundle/NSBundleRef.h"
#include "String/PathText.h"
#include "String/TextFormat.h"

UT_String CString_localizedString(const char* key) { return CString_localizedStringFromTable(key, nullptr); }

UT_String CString_localizedStringFromTable(const char* key, const char* table)
{
    // A null key returns the empty string before any lookup, so NSBundle_localizedString is never
    // handed a null key.
    if (!key)
        return UT_String();
    // A null table is passed on as an empty name, so the bundle call always receives a valid C
    // string.
    return UT_String(std::string_view(NSBundle_localizedString(key, table ? table : "")));
}

bool CString_isAbsolutePath(const UT_String& path) { return PathText::IsAbsolute(path.str()); }

UT_String CString_lastPathComponent(const UT_String& path)
{
    return UT_String(std::string_view(PathText::LastComponent(path.str())));
}

UT_String CString_deleteLastPathComponent(const UT_String& path)
{
    return UT_String(std::string_view(PathText::DeletingLastComponent(path.str())));
}

UT_String CString_appendPathComponent(const UT_String& path, const UT_String& component)
{
    return UT_String(std::string_view(PathText::AppendingComponent(path.str(), component.str())));
}

UT_String CString_pathExtension(const UT_String& path)
{
    return UT_String(std::string_view(PathText::Extension(path.str())));
}

UT_String CString_deletePathExtension(const UT_String& path)
{
    return UT_String(std::string_view(PathText::DeletingExtension(path.str())));
}

UT_String CString_appendPathExtension(const UT_String& path, const UT_String& extension)
{
    // AppendingExtension returns an optional; value_or turns a refused append into the empty
    // string rather than the unchanged path.
    return UT_String(std::string_view(PathText::AppendingExtension(path.str(), extension.str()).value_or("")));
}

UT_String CString_abbreviateTildeInPath(const UT_String& path)
{
    return UT_String(std::string_view(PathText::AbbreviatingTilde(path.str())));
}

UT_String CString_expandTildeInPath(const UT_String& path)
{
    return UT_String(std::string_view(PathText::ExpandingTilde(path.str())));
}

UT_String CString_standardizePath(const UT_String& path)
{
    return UT_String(std::string_view(PathText::Standardizing(path.str())));
}

UT_String CString_resolveSymlinksInPath(const UT_String& path)
{
    return UT_String(std::string_view(PathText::ResolvingSymlinks(path.str())));
}

// Linux file names are the UTF-8 bytes themselves.
std::string CString_fileSystemRepresentation(const UT_String& path) { return path.str(); }

UT_String CString_formattedString(const UT_String& format, va_list args)
{
    // args is passed on by value, so pairing va_start with va_end stays the caller's job.
    return UT_String(std::string_view(FormatText(format.str(), args)));
}
