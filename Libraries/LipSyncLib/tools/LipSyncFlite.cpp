/*
 * Runs flite once per text through a shell pipe. It captures the phone timings flite prints and
 * has flite write its audio to a fresh temporary .wav file. LipSyncFlite_readSegments parses the
 * printed "name:end" items into phones with start times.
 */
#include "LipSyncFlite.h"

#include "MMX_SoundFile.h"
#include "String/UT_String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

// A shell word of `text`: single-quoted, its own quotes closed and escaped.
std::string ShellWord(const std::string& text)
{
    std::string out = "'";
    // Each quote closes the word, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

bool LipSyncFlite_available()
{
    return std::system("command -v flite >/dev/null 2>&1") == 0;
}

bool LipSyncFlite_say(const std::string& voice, double stretch, double pitchHz, const std::string& text,
                      LipSyncUtterance& out)
{
    char path[] = "/tmp/lipsync-flite-XXXXXX.wav";
    // The 4 keeps the ".wav" suffix while the six Xs are replaced. The file is created empty and
    // closed, leaving flite to write into it.
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return false;
    ::close(fd);
    std::ostringstream command;
    command << "flite -voice " << ShellWord(voice) << " -psdur --setf duration_stretch=" << stretch;
    if (pitchHz > 0)
        command << " --setf int_f0_target_mean=" << pitchHz;
    command << " -t " << ShellWord(text) << " -o " << path << " 2>/dev/null";
    std::string printed;
    if (std::FILE* pipe = ::popen(command.str().c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            printed.append(buffer, n);
        // A nonzero exit status discards the output, which makes the call below fail.
        if (::pclose(pipe) != 0)
            printed.clear();
    }
    // out is reset even when synthesis fails.
    out = LipSyncUtterance {};
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(path));
    const bool ok = !printed.empty() && file && file->ReadAll(8000, 1, out.samples)
                    && LipSyncFlite_readSegments(printed, out.phones);
    // Closes the sound file before the temporary file is removed.
    file.reset();
    ::unlink(path);
    return ok;
}

bool LipSyncFlite_readSegments(const std::string& text, std::vector<LipSyncPhone>& phones)
{
    std::istringstream in(text);
    std::string item;
    double startSeconds = 0;
    while (in >> item) {
        // Splits at the last colon, so a name may itself contain colons. An empty name fails.
        const std::size_t colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        char* end = nullptr;
        const double endSeconds = std::strtod(item.c_str() + colon + 1, &end);
        // strtod must read a number and use up the rest of the item. Times must not go backwards
        // and may be at most an hour.
        if (end == item.c_str() + colon + 1 || *end != '\0' || !std::isfinite(endSeconds) || endSeconds < startSeconds
            || endSeconds > 3600)
            return false;
        phones.push_back({item.substr(0, colon), static_cast<int32_t>(std::lround(startSeconds * 1000))});
        startSeconds = endSeconds;
    }
    return !phones.empty();
}
