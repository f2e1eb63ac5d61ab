#include "Export/iMovieProjectFile.h"

#include "Export/ExportScratch.h"

#include "String/UnicodeText.h"

#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <sstream>

std::string iMovieProjectFile_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return UnicodeText::DecodeMacRoman(bytes.str()).value_or(std::string());
}

std::optional<std::string> iMovieProjectFile_encode(const std::string& text)
{
    iconv_t cd = iconv_open("MACINTOSH", "UTF-8");
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::string out(text.size(), '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* at = out.data();
    size_t outLeft = out.size();
    // Every character takes one byte or fewer in UTF-8's place, so the
    // output never outgrows the input; any failure is a character without
    // a Mac OS Roman form or bytes that are not UTF-8.
    const size_t converted = inLeft ? iconv(cd, &in, &inLeft, &at, &outLeft) : 0;
    iconv_close(cd);
    if (converted == size_t(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

bool iMovieProjectFile_write(const std::string& path, const std::string& text)
{
    const std::optional<std::string> bytes = iMovieProjectFile_encode(text);
    if (!bytes)
        return false;
    // The scratch file replaces a folder whole: a project file never does.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    const std::string scratch = ExportScratch_newFileBeside(path);
    if (scratch.empty())
        return false;
    bool written = false;
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), std::streamsize(bytes->size()));
        out.flush();
        written = bool(out);
    }
    if (written && ExportScratch_replace(scratch, path))
        return true;
    ExportScratch_remove(scratch);
    return false;
}
