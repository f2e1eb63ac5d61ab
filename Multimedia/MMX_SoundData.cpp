#include "MMX_SoundData.h"

#include "MMX_Mixer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundFile.h"
#include "MMX_SoundSource.h"

#include "FileUtils/UT_FileUtils.h"

#include <map>
#include <string>

namespace {

std::map<std::string, std::weak_ptr<MMX_SoundData>>& SoundDataByPath()
{
    static std::map<std::string, std::weak_ptr<MMX_SoundData>> registry;
    return registry;
}

// The live sound file of the path, whose record knows where its overview
// lies; null for a path no document uses.
const MMX_SoundSource* SoundDataSourceOf(const UT_String& path)
{
    for (const MMX_SoundSource* source : MMX_SoundEngine::GetInstance().GetSoundList())
        if (source->GetSoundPath() == path)
            return source;
    return nullptr;
}

} // namespace

std::shared_ptr<MMX_SoundData> MMX_SoundData::ForFile(const UT_String& path)
{
    auto& registry = SoundDataByPath();
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second.expired() ? registry.erase(it) : std::next(it);
    std::weak_ptr<MMX_SoundData>& entry = registry[path.str()];
    std::shared_ptr<MMX_SoundData> data = entry.lock();
    if (!data) {
        data = std::make_shared<MMX_SoundData>(path);
        entry = data;
    }
    return data;
}

void MMX_SoundData::Reset()
{
    m_frames.reset();
    m_framesTried = false;
    m_overview.clear();
    m_overview.shrink_to_fit();
    m_overviewChannels = 0;
    m_overviewTried = false;
}

const std::shared_ptr<const std::vector<int16_t>>& MMX_SoundData::GetFrames()
{
    if (!m_framesTried) {
        m_framesTried = true;
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(m_path);
        auto frames = std::make_shared<std::vector<int16_t>>();
        if (file && file->ReadAll(MMX_Mixer::kRate, MMX_Mixer::kChannels, *frames))
            m_frames = std::move(frames);
    }
    return m_frames;
}

const std::vector<int8_t>& MMX_SoundData::GetOverview()
{
    if (!m_overviewTried) {
        m_overviewTried = true;
        // Drawn from the overview file, made once and again only when the
        // sound changed; when no file can be had the overview is decoded
        // here, so that the sound still draws. The views ask while they
        // draw: no alert may stop them.
        int error = 0;
        const int flags = MMX_SoundFile::kReload | MMX_SoundFile::kNoAlerts;
        const MMX_SoundSource* source = SoundDataSourceOf(m_path);
        std::unique_ptr<MMX_SoundFile> file =
            source ? MMX_SoundFile::Create(*source, error, flags)
                   : MMX_SoundFile::Create(m_path, UT_ReplaceExtension(m_path, UT_String("wff")), error, flags);
        if (file)
            m_overview = file->GetWaveData();
        if (!file || m_overview.empty())
            file = MMX_SoundFile::Open(m_path);
        if (file && m_overview.empty())
            m_overview = file->GetWaveData();
        if (file && !m_overview.empty())
            m_overviewChannels = file->GetChannelCount();
    }
    return m_overview;
}
