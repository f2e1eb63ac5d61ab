#pragma once

// A sound probe that reads the playing time from the file's text, so that
// tests can make sounds of any length without decoding.

#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundProbe.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

class FxSoundProbe : public MMX_SoundProbe {
public:
    FxSoundProbe() : m_previous(MMX_SoundEngine::GetInstance().SetProbe(this)) {}
    ~FxSoundProbe() override { MMX_SoundEngine::GetInstance().SetProbe(m_previous); }

    std::optional<double> GetDuration(const UT_String& path) override
    {
        std::ifstream in(path.str(), std::ios::binary);
        if (!in)
            return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        char* end = nullptr;
        const std::string bytes = text.str();
        const double seconds = std::strtod(bytes.c_str(), &end);
        if (end == bytes.c_str())
            return std::nullopt;
        return seconds;
    }

private:
    MMX_SoundProbe* m_previous;
};

// A file whose sound plays for `seconds`, in a new private folder.
inline UT_String FxWriteSound(const UT_String& folder, const char* name, double seconds)
{
    UT_String path = UT_AddTrailingSlash(folder) + name;
    std::ofstream(path.str(), std::ios::binary) << std::setprecision(17) << seconds;
    return path;
}
