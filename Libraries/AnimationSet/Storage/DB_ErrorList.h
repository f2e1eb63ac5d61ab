#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <vector>

class CFileException;
class DB_Exception;

// The errors met during one project save or open, shown together in one
// alert at the end.
class DB_ErrorList {
public:
    void Add(const UT_String& text);
    void Add(const DB_Exception& error);
    void Add(const CFileException& error);
    bool IsEmpty() const { return m_lines.empty(); }
    void Clear() { m_lines.clear(); }
    const std::vector<UT_String>& GetLines() const { return m_lines; }

    // Set when a file of a commit turned out not to be removable: the save
    // then rolls back instead of committing half.
    bool CommitCheckFailed() const { return m_commitCheckFailed != 0; }
    void SetCommitCheckFailed() { m_commitCheckFailed = 1; }

    // The text of the alert: the first eleven lines, each with its line
    // feed, then the more-errors text when there are eleven or more.
    UT_String GetText() const;
    // One critical alert with the title and the button "OKButton".
    void Show(const UT_String& title) const;

private:
    std::vector<UT_String> m_lines;
    int32_t m_commitCheckFailed = 0;
};

// The error list of the save or open in progress (null outside one). While a
// list is current, failures of DB_DeleteFolder are added to it too.
DB_ErrorList* DB_GetCurrentErrorList();
void DB_SetCurrentErrorList(DB_ErrorList* list);

// The localized text of `key` with its "%s" (or "%@") place holders replaced
// in order by the arguments; the arguments are never read as formats.
UT_String DB_LocalizedMessage(const char* key, const UT_String& first, const UT_String& second = UT_String());
