/*
 * Synthesises text with espeak-ng, collecting its audio and the time of each phoneme through a
 * callback, and brings the audio to 8 kHz by writing it to a temporary WAV file and reading it
 * back through the sound engine's conversion. LipSyncSpeech_init must run first: it records the
 * engine's sample rate and installs the callback. During LipSyncSpeech_say the file-level gCapture
 * points at a local collector, so only one synthesis can run at a time. LipSyncSpeech_shapeOf maps
 * a phoneme name to a mouth-shape letter, and LipSyncSpeech_frameShapes turns an utterance's phone
 * times into one letter per 10 ms analysis frame.
 */
#include "LipSyncSpeech.h"

#include "MMX_SoundFile.h"
#include "String/UT_String.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {

// Collector for one synthesis: raw samples at the engine's rate, and phonemes with their start in
// milliseconds.
struct Capture {
    std::vector<int16_t> samples;
    std::vector<LipSyncPhone> phones;
};

Capture* gCapture = nullptr;
// Replaced by the rate espeak_Initialize reports.
int gRate = 22050;

int OnSynth(short* wav, int count, espeak_EVENT* events)
{
    // Returning 1 asks espeak-ng to abort synthesis, so nothing is synthesised without a
    // collector.
    if (!gCapture)
        return 1;
    if (wav && count > 0)
        gCapture->samples.insert(gCapture->samples.end(), wav, wav + count);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_PHONEME) {
            // The phoneme name field holds up to eight bytes with no guaranteed terminator; the
            // zeroed ninth byte ends the string.
            char name[9] = {};
            std::memcpy(name, e->id.string, 8);
            gCapture->phones.push_back({name, e->audio_position});
        }
    return 0;
}

// Writes the low `bytes` bytes of v, least significant first, as WAV headers need; e.g. v = 0x1234
// with 2 bytes writes 0x34 then 0x12.
void PutLE(std::FILE* f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}

} // namespace

bool LipSyncSpeech_to8kHz(const std::vector<int16_t>& in, int rate, std::vector<int16_t>& out)
{
    char path[] = "/tmp/lipsync-train-XXXXXX.wav";
    // The suffix length 4 keeps the ".wav" ending while the six X's are replaced.
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return false;
    std::FILE* f = fdopen(fd, "wb");
    // Data size in bytes; e.g. 1000 samples give 2000, and the RIFF size below is then 36 + 2000 =
    // 2036.
    const uint32_t data = static_cast<uint32_t>(in.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLE(f, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLE(f, 16, 4);
    // PCM format, one channel, the byte rate at two bytes per sample, block align 2, 16 bits per
    // sample.
    PutLE(f, 1, 2);
    PutLE(f, 1, 2);
    PutLE(f, static_cast<uint32_t>(rate), 4);
    PutLE(f, static_cast<uint32_t>(rate * 2), 4);
    PutLE(f, 2, 2);
    PutLE(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLE(f, data, 4);
    for (int16_t s : in)
        PutLE(f, static_cast<uint16_t>(s), 2);
    std::fclose(f);
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(path));
    // ReadAll is asked for 8000 Hz mono; the temporary file is removed whether or not it
    // succeeded.
    const bool ok = file && file->ReadAll(8000, 1, out);
    ::unlink(path);
    return ok;
}

bool LipSyncSpeech_init()
{
    // In synchronous mode the returned value is the output sample rate; phoneme events are enabled
    // so the callback receives phonemes.
    gRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_PHONEME_EVENTS);
    if (gRate <= 0)
        return false;
    espeak_SetSynthCallback(OnSynth);
    return true;
}

bool LipSyncSpeech_say(const std::string& voice, int rate, int pitch, const std::string& text, LipSyncUtterance& out)
{
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        return false;
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    Capture capture;
    // Set only for this call and cleared before returning, so the callback never sees a destroyed
    // collector.
    gCapture = &capture;
    // The size passed includes the terminator.
    const espeak_ERROR error = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                            nullptr, nullptr);
    espeak_Synchronize();
    gCapture = nullptr;
    if (error != EE_OK)
        return false;
    // Phone times are in milliseconds, so they stay valid after the conversion to 8 kHz.
    out.phones = std::move(capture.phones);
    return LipSyncSpeech_to8kHz(capture.samples, gRate, out.samples);
}

char LipSyncSpeech_shapeOf(const std::string& phone)
{
    static const std::map<std::string, char> kShapes = {
        // closed lips
        {"m", 'A'}, {"b", 'A'}, {"p", 'A'}, {"m-", 'A'},
        // lip on teeth
        {"f", 'G'}, {"v", 'G'},
        // rounded, close
        {"w", 'F'}, {"u:", 'F'}, {"U", 'F'}, {"U@", 'F'}, {"u", 'F'}, {"aU", 'D'}, {"aU3", 'D'}, {"W", 'F'},
        // rounded, mid
        {"O:", 'E'}, {"O", 'E'}, {"oU", 'F'}, {"o@", 'E'}, {"OI", 'E'}, {"0", 'E'}, {"O@", 'E'}, {"o", 'E'},
        {"3:", 'E'}, {"@r", 'E'}, {"3", 'E'},
        // wide open
        {"a", 'D'}, {"aa", 'D'}, {"A:", 'D'}, {"A@", 'D'}, {"aI", 'D'}, {"aI@", 'D'}, {"a#", 'D'}, {"A", 'D'},
        {"a@", 'D'}, {"aI3", 'D'},
        // other open vowels
        {"E", 'C'}, {"e", 'C'}, {"eI", 'C'}, {"e@", 'C'}, {"V", 'C'}, {"@", 'C'}, {"@L", 'C'}, {"@2", 'C'},
        {"@5", 'C'}, {"I@", 'C'}, {"i@", 'C'}, {"i@3", 'C'}, {"E2", 'C'}, {"E@", 'C'},
    };
    // Pauses (names beginning '_') and word-boundary marks are rest; names missing from the table
    // fall to B.
    if (phone.empty() || phone[0] == '_' || phone == "||" || phone == "|")
        return 'X';
    const auto found = kShapes.find(phone);
    return found == kShapes.end() ? 'B' : found->second;
}

std::vector<char> LipSyncSpeech_frameShapes(const LipSyncUtterance& utterance, int32_t frames,
                                            char (*shapeOf)(const std::string&))
{
    std::vector<char> shapes(static_cast<std::size_t>(frames), 'X');
    std::size_t p = 0;
    for (int32_t t = 0; t < frames; ++t) {
        // Frame t has its centre 12.5 ms after t × 10 ms, e.g. frame 3 at 42.5 ms.
        const double centreMs = t * 10.0 + 12.5;
        // Phones must be ordered by start; p only moves forward, so the whole walk is linear.
        while (p + 1 < utterance.phones.size() && utterance.phones[p + 1].startMs <= centreMs)
            ++p;
        // Frames centred before the first phone stay X.
        if (!utterance.phones.empty() && utterance.phones[p].startMs <= centreMs)
            shapes[static_cast<std::size_t>(t)] = shapeOf(utterance.phones[p].name);
        // At 8 samples per ms, e.g. 16000 samples end at 2000 ms; frames centred beyond the
        // samples are X.
        const double endMs = utterance.samples.size() / 8.0;
        if (centreMs > endMs)
            shapes[static_cast<std::size_t>(t)] = 'X';
    }
    return shapes;
}
