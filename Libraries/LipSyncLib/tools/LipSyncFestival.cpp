/*
 * Runs festival in batch mode on a generated Scheme script, then reads back a wave file and a
 * segment file for each text. LipSyncFestival_say writes, runs and collects everything in one
 * temporary folder. LipSyncFestival_readSegments turns the segment text into phones with start
 * times, and LipSyncFestival_shapeOf maps each phone name to a mouth-shape letter.
 */
#include "LipSyncFestival.h"

#include "MMX_SoundFile.h"
#include "String/UT_String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& text)
{
    // Escapes quotes and backslashes so the text can sit inside a Scheme string literal.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

bool LipSyncFestival_available()
{
    return std::system("command -v festival >/dev/null 2>&1") == 0;
}

bool LipSyncFestival_say(const std::string& voice, const std::vector<std::string>& texts,
                         std::vector<LipSyncUtterance>& out, double stretch)
{
    char folder[] = "/tmp/lipsync-festival-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder then holds the created path.
    if (!mkdtemp(folder))
        return false;
    const std::string dir = folder;
    {
        std::ofstream script(dir + "/say.scm");
        script << "(voice_" << voice << ")\n";
        // Left unset at 1.0, so the voice keeps its default duration scaling.
        if (stretch != 1.0)
            script << "(Parameter.set 'Duration_Stretch " << stretch << ")\n";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string stem = dir + "/" + std::to_string(i);
            script << "(set! u (utt.synth (Utterance Text " << Quoted(texts[i]) << ")))\n"
                   << "(utt.save.wave u " << Quoted(stem + ".wav") << " 'riff)\n"
                   << "(utt.save.segs u " << Quoted(stem + ".segs") << ")\n";
        }
    }
    const std::string command = "festival -b " + dir + "/say.scm >" + dir + "/log 2>&1";
    bool ok = std::system(command.c_str()) == 0;
    // Stops at the first text that fails. Utterances already pushed stay in out.
    for (std::size_t i = 0; ok && i < texts.size(); ++i) {
        const std::string stem = dir + "/" + std::to_string(i);
        LipSyncUtterance u;
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String((stem + ".wav").c_str()));
        // Asks the sound file for 8,000 Hz mono.
        ok = file && file->ReadAll(8000, 1, u.samples) && LipSyncFestival_readSegments(ReadText(stem + ".segs"), u.phones);
        if (ok)
            out.push_back(std::move(u));
        else
            std::fprintf(stderr, "festival %s: text %zu unsaid (see %s/log)\n", voice.c_str(), i, dir.c_str());
    }
    // The folder is kept on failure so its log can be read, as the error message suggests.
    if (ok)
        std::filesystem::remove_all(dir);
    return ok;
}

bool LipSyncFestival_readSegments(const std::string& text, std::vector<LipSyncPhone>& phones)
{
    std::istringstream in(text);
    std::string line;
    // The header must begin with '#'. An empty text fails here.
    if (!std::getline(in, line) || line.rfind('#', 0) != 0)
        return false;
    double startSeconds = 0;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        double endSeconds = 0;
        int colour = 0;
        std::string name;
        // Each phone starts where the previous one ended, so end times must be finite,
        // non-decreasing and at most an hour. For example, lines "0.1 100 pau" and "0.25 100 hh"
        // give pau at 0 ms and hh at 100 ms.
        if (!(fields >> endSeconds >> colour >> name) || !std::isfinite(endSeconds) || endSeconds < startSeconds
            || endSeconds > 3600)
            return false;
        // Appends to whatever `phones` already holds, and a failure later in the text leaves the
        // phones read so far.
        phones.push_back({name, static_cast<int32_t>(std::lround(startSeconds * 1000))});
        startSeconds = endSeconds;
    }
    return !phones.empty();
}

char LipSyncFestival_shapeOf(const std::string& phone)
{
    static const std::map<std::string, char> kShapes = {
        // closed lips
        {"m", 'A'}, {"b", 'A'}, {"p", 'A'}, {"em", 'A'},
        // lip on teeth
        {"f", 'G'}, {"v", 'G'},
        // rounded, close
        {"w", 'F'}, {"uw", 'F'}, {"uh", 'F'}, {"ow", 'F'},
        // rounded, mid
        {"ao", 'E'}, {"oy", 'E'}, {"er", 'E'}, {"axr", 'E'},
        // wide open
        {"aa", 'D'}, {"ae", 'D'}, {"ay", 'D'}, {"aw", 'D'},
        // other open vowels
        {"eh", 'C'}, {"ey", 'C'}, {"ah", 'C'}, {"ax", 'C'}, {"el", 'C'},
        // pauses
        {"pau", 'X'}, {"h#", 'X'}, {"brth", 'X'}, {"#", 'X'}, {"_", 'X'},
    };
    // An empty name counts as a rest. Any other phone missing from the table gets 'B'.
    if (phone.empty())
        return 'X';
    const auto found = kShapes.find(phone);
    return found == kShapes.end() ? 'B' : found->second;
}
