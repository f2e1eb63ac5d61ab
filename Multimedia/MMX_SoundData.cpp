#include "MMX_SoundData.h"

#include "MMX_Mixer.h"
#include "MMX_SoundFile.h"

#include <map>
#include <string>

namespace {

std::map<std::string, std::weak_ptr<MMX_SoundData>>& SoundDataByPath()
{
    static std::map<std::string, std::weak_ptr<MMX_SoundData>> registry;
    return registry;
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
        if (std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(m_path)) {
            m_overview = file->GetWaveData();
            m_overviewChannels = file->GetChannelCount();
        }
    }
    return m_overview;
}
