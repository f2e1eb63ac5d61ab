/*
 * Collects the error lines of one save or open and formats them for one alert. A file-scope
 * pointer marks the current list, and setting it also hooks failures of DB_DeleteFolder into that
 * list through ReportFileError. DB_LocalizedMessage fills a localized template by copying the
 * arguments in place of its placeholders.
 */
#include "Storage/DB_ErrorList.h"

#include "Archive/DB_Exception.h"
#include "Bundle/NSBundleRef.h"
#include "FileUtils/DB_DeleteFolder.h"
#include "Files/CFileException.h"
#include "Storage/DB_AlertPanel.h"

#include <string>

namespace {

constexpr std::size_t kShownLines = 11;

DB_ErrorList* gCurrentErrorList = nullptr;

void ReportFileError(const char* key, const UT_String& path)
{
    // A report that arrives while no list is current is dropped.
    if (gCurrentErrorList)
        gCurrentErrorList->Add(DB_LocalizedMessage(key, path));
}

} // namespace

void DB_ErrorList::Add(const UT_String& text) { m_lines.push_back(text); }

void DB_ErrorList::Add(const DB_Exception& error) { m_lines.push_back(error.GetMessage()); }

void DB_ErrorList::Add(const CFileException& error) { m_lines.emplace_back(error.what()); }

UT_String DB_ErrorList::GetText() const
{
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].str();
        text += '\n';
        // With twelve lines, i reaches 10 on the eleventh line, so lines one to eleven are
        // followed by "DB_MORE_ERRORS"; with exactly eleven, that text still follows the last
        // line.
        if (i + 1 == kShownLines) {
            text += NSBundle_localizedString("DB_MORE_ERRORS");
            break;
        }
    }
    return UT_String(std::string_view(text));
}

void DB_ErrorList::Show(const UT_String& title) const
{
    DB_RunCriticalAlert(title, GetText(), UT_String::Localized("OKButton"));
}

DB_ErrorList* DB_GetCurrentErrorList() { return gCurrentErrorList; }

void DB_SetCurrentErrorList(DB_ErrorList* list)
{
    gCurrentErrorList = list;
    // Setting and clearing go through here, so the file-error reporter always matches the current
    // list.
    DB_SetFileErrorReporter(list ? &ReportFileError : nullptr);
}

UT_String DB_LocalizedMessage(const char* key, const UT_String& first, const UT_String& second)
{
    const std::string format = NSBundle_localizedString(key);
    const std::string* arguments[] = {&first.str(), &second.str()};
    std::string text;
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // At most two placeholders are filled; a third "%s" or a '%' at the end of the template is
        // copied as it stands. For example, "%s in %@" with "a" and "b" gives "a in b".
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '@') &&
            used < 2) {
            text += *arguments[used++];
            ++i;
            continue;
        }
        text += format[i];
    }
    return UT_String(std::string_view(text));
}
