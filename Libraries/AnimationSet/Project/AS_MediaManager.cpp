/*
 * Keeps the project's media objects as shared pointers, in a vector. Find matches objects by key
 * and Add appends. Purge drops null entries and any object held only here whose marker is zero.
 * MarkSaved zeroes every marker first, so after it only sharing by others keeps an object. Load
 * replaces the list only after a whole vector has been read.
 */
#include "Project/AS_MediaManager.h"

#include "Archive/DB_ContainerStreams.h"
#include "Media/AS_MediaObj.h"

#include <algorithm>

namespace {

// Archives of this version predate linked media.
constexpr int32_t kVersionWithoutMedia = 25;

} // namespace

AS_MediaManager::AS_MediaManager() = default;
AS_MediaManager::~AS_MediaManager() = default;

UT_SharePtr<AS_MediaObj> AS_MediaManager::Find(const AS_MediaObj& media) const
{
    for (const auto& held : m_media) {
        if (held && held->GetKey() == media.GetKey())
            return held;
    }
    return UT_SharePtr<AS_MediaObj>();
}

void AS_MediaManager::Add(AS_MediaObj* media) { m_media.emplace_back(media); }

void AS_MediaManager::Purge()
{
    std::erase_if(m_media, [](const UT_SharePtr<AS_MediaObj>& held) {
        // A share count of 1 means the manager's own pointer is the only holder left.
        return !held || (held->GetShareCount() == 1 && held->GetMarker() == 0);
    });
}

void AS_MediaManager::MarkSaved()
{
    for (auto& held : m_media) {
        if (held)
            held->SetMarker(0);
    }
    Purge();
}

void AS_MediaManager::Save(DB_Archive& archive) const { archive << m_media; }

void AS_MediaManager::Load(DB_Archive& archive)
{
    if (archive.GetVersion() == kVersionWithoutMedia) {
        m_media.clear();
        return;
    }
    std::vector<UT_SharePtr<AS_MediaObj>> media;
    archive >> media;
    m_media = std::move(media);
}
