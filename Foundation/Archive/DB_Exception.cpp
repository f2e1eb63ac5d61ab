/*
 * Builds the localized messages for load and save failures: the missing-file errors become a
 * not-found text with the file name, and one placeholder in a localized string is filled.
 */
#include "Archive/DB_Exception.h"

#include "Bundle/NSBundleRef.h"
#include "Files/CFileException.h"

#include <cerrno>

DB_Exception::DB_Exception() : m_message(NSBundle_localizedString("DB_GENERIC_ERRROR").c_str()) {}

DB_Exception::DB_Exception(const UT_String& message) : m_message(message) {}

DB_Exception::DB_Exception(const CFileException& error)
{
    switch (error.GetError()) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: m_message = LocalizedMessage("DB_FILE_NOT_FOUND", error.GetFileName()); break;
    default: m_message = error.what(); break;
    }
}

DB_Exception& DB_Exception::operator=(const DB_Exception& other)
{
    if (this != &other)
        m_message = other.m_message;
    return *this;
}

UT_String DB_Exception::LocalizedMessage(const char* key, const char* argument)
{
    std::string text = NSBundle_localizedString(key);
    const std::string value = argument ? argument : "";
    // Only the first "%s" is filled, and "%@" is tried only when there is no "%s"; a text with
    // neither comes back unchanged. For example, "Cannot open %s" with "a.txt" gives "Cannot open
    // a.txt".
    size_t at = text.find("%s");
    if (at == std::string::npos)
        at = text.find("%@");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return UT_String(std::string_view(text));
}
