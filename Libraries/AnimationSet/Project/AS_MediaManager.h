#pragma once

#include "Memory/UT_SharePtr.h"

#include <vector>

class AS_MediaObj;
class DB_Archive;

// The project's media objects, in the order added. The manager holds one
// share of each; media-link levels hold the others. An object that no level
// shares any more goes at the next save or open (MarkSaved).
class AS_MediaManager {
public:
    AS_MediaManager();
    virtual ~AS_MediaManager();

    // The first registered object whose key equals the given one's, or null.
    UT_SharePtr<AS_MediaObj> Find(const AS_MediaObj& media) const;
    void Add(AS_MediaObj* media);
    // Drops the objects nobody else shares whose marker word is 0.
    void Purge();
    // Clears every marker word, then purges.
    void MarkSaved();

    // A count and the objects as shared objects of the archive. Version-25
    // archives hold no media: loading one leaves the manager empty. An object
    // of another class is damaged data.
    void Save(DB_Archive& archive) const;
    void Load(DB_Archive& archive);

    const std::vector<UT_SharePtr<AS_MediaObj>>& GetMedia() const { return m_media; }

private:
    std::vector<UT_SharePtr<AS_MediaObj>> m_media;
};
