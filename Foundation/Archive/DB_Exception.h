#pragma once

#include "String/UT_String.h"

class CFileException;

// The failure of a load or save, carrying a finished, localized message.
class DB_Exception {
public:
    // The localized text of "DB_GENERIC_ERRROR".
    DB_Exception();
    explicit DB_Exception(const UT_String& message);
    // A missing file (ENOENT, ENOTDIR, ENAMETOOLONG) becomes "DB_FILE_NOT_FOUND"
    // with the file's name; any other failure keeps the file exception's text.
    explicit DB_Exception(const CFileException& error);
    DB_Exception(const DB_Exception& other) = default;
    DB_Exception& operator=(const DB_Exception& other);
    virtual ~DB_Exception() = default;

    UT_String GetMessage() const { return m_message; }

    // The localized text of `key` with its one "%s" (or "%@") replaced by
    // `argument`. The argument is never read as a format.
    static UT_String LocalizedMessage(const char* key, const char* argument);

private:
    UT_String m_message;
};
