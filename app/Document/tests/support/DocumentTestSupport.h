#pragma once

// The engine document over a real project folder, with the disk steps of
// the folder writer and of the project storage open to fault injection.

#include "CCorvaneDocImp.h"
#include "CCorvaneDocImpOwner.h"
#include "ProjectFolderOps.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Storage/DB_AlertPanel.h"
#include "Storage/DB_FileOps.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Records the announcements in order ("born", "die"), balancing them as the
// window side's document does, and answers the engine views it was given
// for the canvas windows' names.
class RecordingOwner final : public CCorvaneDocImpOwner {
public:
    std::vector<std::string> events;
    int born = 0;
    std::map<std::string, __CCanvasViewOpaqueType*, std::less<>> views;

    __CCanvasViewOpaqueType* viewWithName(std::string_view name) const override
    {
        const auto found = views.find(name);
        return found == views.end() ? nullptr : found->second;
    }

    void postBornNotification() override
    {
        events.push_back("born");
        ++born;
    }
    void postDieNotification() override
    {
        if (born <= 0)
            return;
        events.push_back("die");
        --born;
    }
};

class RecordingAlertPanel final : public DB_AlertPanel {
public:
    std::vector<std::string> messages;

    RecordingAlertPanel() : m_previous(DB_SetAlertPanel(this)) {}
    ~RecordingAlertPanel() override { DB_SetAlertPanel(m_previous); }
    void RunCriticalAlert(const UT_String&, const UT_String& message, const UT_String&) override
    {
        messages.push_back(message.str());
    }

private:
    DB_AlertPanel* m_previous;
};

// The storage's disk, where every write whose path contains `failWritesIn`
// fails (a full disk under that folder).
class FailingStorageOps final : public DB_FileOps {
public:
    std::string failWritesIn;

    FailingStorageOps() : m_previous(DB_SetFileOps(this)) {}
    ~FailingStorageOps() override { DB_SetFileOps(m_previous); }

    bool Exists(const std::string& p) override { return Disk().Exists(p); }
    bool IsDirectory(const std::string& p) override { return Disk().IsDirectory(p); }
    bool IsWritable(const std::string& p) override { return Disk().IsWritable(p); }
    bool IsRecursivelyDeletable(const std::string& p, std::string* f) override
    {
        return Disk().IsRecursivelyDeletable(p, f);
    }
    std::optional<std::string> ReadFile(const std::string& p, std::size_t l) override { return Disk().ReadFile(p, l); }
    std::vector<std::string> ListPlainFiles(const std::string& f) override { return Disk().ListPlainFiles(f); }
    bool CreateFolder(const std::string& p) override { return Disk().CreateFolder(p); }
    bool WriteFile(const std::string& p, std::string_view b) override
    {
        if (!failWritesIn.empty() && p.find(failWritesIn) != std::string::npos)
            return false;
        return Disk().WriteFile(p, b);
    }
    bool SyncFile(const std::string& p) override { return Disk().SyncFile(p); }
    bool SyncFolder(const std::string& p) override { return Disk().SyncFolder(p); }
    bool Move(const std::string& f, const std::string& t) override { return Disk().Move(f, t); }
    bool Replace(const std::string& f, const std::string& t) override { return Disk().Replace(f, t); }
    bool Remove(const std::string& p) override { return Disk().Remove(p); }

private:
    static DB_FileOps& Disk() { return DB_DiskFileOps(); }
    DB_FileOps* m_previous;
};

// The folder writer's disk, where one kind of step fails ("copy", "move",
// "exchange", "mkdir", "staging") and every step is listed.
class FaultyFolderOps final : public ProjectFolderOps {
public:
    std::string failing;
    // Only the n-th step of the failing kind fails (0: the first).
    int failingIndex = 0;
    std::vector<std::string> steps;

    bool Copy(const std::string& f, const std::string& t) override { return Take("copy") && ProjectFolderOps::Copy(f, t); }
    bool Move(const std::string& f, const std::string& t) override { return Take("move") && ProjectFolderOps::Move(f, t); }
    bool Exchange(const std::string& a, const std::string& b) override
    {
        return Take("exchange") && ProjectFolderOps::Exchange(a, b);
    }
    bool CreateFolder(const std::string& p) override { return Take("mkdir") && ProjectFolderOps::CreateFolder(p); }
    std::string MakeStagingFolder(const std::string& p) override
    {
        return Take("staging") ? ProjectFolderOps::MakeStagingFolder(p) : std::string();
    }
    bool Remove(const std::string& p) override { return Take("remove") && ProjectFolderOps::Remove(p); }
    bool FlushTree(const std::string& p) override { return Take("flushtree") && ProjectFolderOps::FlushTree(p); }
    bool FlushFolder(const std::string& p) override
    {
        return Take("flushfolder") && ProjectFolderOps::FlushFolder(p);
    }

private:
    bool Take(const std::string& kind)
    {
        steps.push_back(kind);
        if (kind != failing)
            return true;
        return m_seen[kind]++ != failingIndex;
    }
    std::map<std::string, int> m_seen;
};

inline void RegisterDocumentTypes()
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
}
