#pragma once

// Fault injection for the project storage's file operations, an alert panel
// that records, and a small project (scenes of named drawings) that saves
// itself the way the document model does: changed drawings as their own
// files, removals recorded in the journal.

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Storage/CGraphicObjFileIO.h"
#include "Storage/DB_AlertPanel.h"
#include "Storage/DB_FileOps.h"
#include "Storage/DB_ProjectFiles.h"
#include "Storage/DB_ProjectSet.h"
#include "Storage/DB_SaveLog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class FxDrawing;
template <> struct DB_ClassId<FxDrawing> { static constexpr uint16_t value = 971; };

// Thrown in place of a step to stand for the process dying there: nothing
// of the save runs after it, and nothing catches it but the test.
struct ProcessKilled {};

// The disk's operations, with every step counted; one step can be made to
// fail, or the process to die before it. Paths can be made undeletable (a
// locked file).
class FaultyFileOps final : public DB_FileOps {
public:
    struct Step {
        std::string kind;
        std::string path;
        std::string other;
        // The paths of a flush of many ("syncfiles", "syncfolders"); `path`
        // is the first.
        std::vector<std::string> files;
    };

    int failAt = -1;
    int killAt = -1;
    // The step whose path (the source, for a rename) is this one fails, or
    // the process dies before it.
    std::string failOn;
    std::string killOn;
    // Sweeps over hundreds of saves test the order of steps, not the disk:
    // they may leave flushing out.
    bool flush = true;
    std::set<std::string> locked;
    std::vector<Step> steps;

    FaultyFileOps() : m_previous(DB_SetFileOps(this)) {}
    ~FaultyFileOps() override { DB_SetFileOps(m_previous); }

    int StepCount() const { return static_cast<int>(steps.size()); }

    bool Exists(const std::string& p) override { return Disk().Exists(p); }
    bool IsDirectory(const std::string& p) override { return Disk().IsDirectory(p); }
    bool IsWritable(const std::string& p) override { return Disk().IsWritable(p); }
    bool IsRecursivelyDeletable(const std::string& p, std::string* failing) override
    {
        for (const std::string& l : locked) {
            if (l == p || l.rfind(p + "/", 0) == 0) {
                if (failing)
                    *failing = l;
                return false;
            }
        }
        return Disk().IsRecursivelyDeletable(p, failing);
    }
    std::optional<std::string> ReadFile(const std::string& p, std::size_t limit) override
    {
        return Disk().ReadFile(p, limit);
    }
    std::vector<std::string> ListPlainFiles(const std::string& f) override { return Disk().ListPlainFiles(f); }

    bool CreateFolder(const std::string& p) override { return Take("mkdir", p) && Disk().CreateFolder(p); }
    bool WriteFile(const std::string& p, std::string_view b) override { return Take("write", p) && Disk().WriteFile(p, b); }
    bool SyncFile(const std::string& p) override { return Take("fsync", p) && (!flush || Disk().SyncFile(p)); }
    bool SyncFolder(const std::string& p) override
    {
        return Take("fsyncdir", p) && (!flush || Disk().SyncFolder(p));
    }
    bool SyncFiles(const std::vector<std::string>& paths, std::string* failing) override
    {
        return TakeMany("syncfiles", paths, failing) && (!flush || Disk().SyncFiles(paths, failing));
    }
    bool SyncFolders(const std::vector<std::string>& paths, std::string* failing) override
    {
        return TakeMany("syncfolders", paths, failing) && (!flush || Disk().SyncFolders(paths, failing));
    }
    // Whether the step flushes the bytes of the file, or the entries of the
    // folder, alone or with others.
    static bool Flushes(const Step& step, const std::string& file)
    {
        return (step.kind == "fsync" && step.path == file) || (step.kind == "syncfiles" && Names(step, file));
    }
    static bool FlushesFolder(const Step& step, const std::string& folder)
    {
        return (step.kind == "fsyncdir" && step.path == folder) || (step.kind == "syncfolders" && Names(step, folder));
    }
    bool Move(const std::string& f, const std::string& t) override { return Take("move", f, t) && Disk().Move(f, t); }
    bool Replace(const std::string& f, const std::string& t) override
    {
        return Take("replace", f, t) && Disk().Replace(f, t);
    }
    bool Remove(const std::string& p) override
    {
        for (const std::string& l : locked) {
            if (l == p || l.rfind(p + "/", 0) == 0)
                return Take("remove", p) && false;
        }
        return Take("remove", p) && Disk().Remove(p);
    }

private:
    static DB_FileOps& Disk() { return DB_DiskFileOps(); }

    static bool Names(const Step& step, const std::string& path)
    {
        return std::find(step.files.begin(), step.files.end(), path) != step.files.end();
    }

    // A flush of many paths is one step; it fails, or the process dies
    // before it, for any of them.
    bool TakeMany(const char* kind, const std::vector<std::string>& paths, std::string* failing)
    {
        const int index = StepCount();
        Step step{kind, paths.empty() ? std::string() : paths.front(), {}, paths};
        if (index == killAt || (!killOn.empty() && Names(step, killOn)))
            throw ProcessKilled();
        steps.push_back(step);
        const bool named = !failOn.empty() && Names(step, failOn);
        if (index != failAt && !named)
            return true;
        if (failing)
            *failing = named ? failOn : step.path;
        return false;
    }

    bool Take(const char* kind, const std::string& path, const std::string& other = {})
    {
        const int index = StepCount();
        if (index == killAt || path == killOn)
            throw ProcessKilled();
        steps.push_back({kind, path, other, {}});
        return index != failAt && path != failOn;
    }

    DB_FileOps* m_previous;
};

class RecordingAlertPanel final : public DB_AlertPanel {
public:
    struct Alert {
        std::string title, message, button;
    };
    std::vector<Alert> alerts;

    RecordingAlertPanel() : m_previous(DB_SetAlertPanel(this)) {}
    ~RecordingAlertPanel() override { DB_SetAlertPanel(m_previous); }

    void RunCriticalAlert(const UT_String& title, const UT_String& message, const UT_String& button) override
    {
        alerts.push_back({title.str(), message.str(), button.str()});
    }

private:
    DB_AlertPanel* m_previous;
};

// One drawing's content, stored as its own file.
class FxDrawing final : public CPersistentObjBase {
public:
    std::string content;

    void Load(DB_Archive& archive) override { archive >> content; }
    void Save(DB_Archive& archive) const override { archive << content; }
};

inline void RegisterStorageFixtures()
{
    static const CPersistentType<FxDrawing> drawing("FxDrawing");
}

// A project: scenes by id, each with drawings by name. The archive holds the
// structure; every changed drawing is written to its own file during the
// save, removed drawings and scenes are recorded as removals. Drawings are
// read back eagerly so that a test sees the whole project.
class FxProject final : public CPersistentObjBase, public DB_ProjectSet {
public:
    struct Drawing {
        std::string content;
        bool modified = true;
    };
    using Scene = std::map<std::string, Drawing>;

    std::string name = "Project";
    std::string folder;
    std::map<int32_t, Scene> scenes;
    int savedCount = 0;

    // Edits.
    void Put(int32_t scene, const std::string& drawing, const std::string& content)
    {
        scenes[scene][drawing] = {content, true};
    }
    void Drop(int32_t scene, const std::string& drawing)
    {
        scenes[scene].erase(drawing);
        m_droppedDrawings.push_back(DrawingPath(scene, drawing));
    }
    void DropScene(int32_t scene)
    {
        scenes.erase(scene);
        m_droppedScenes.push_back(SceneFolder(scene));
    }

    // The content as a test compares it.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const auto& [id, scene] : scenes)
            for (const auto& [drawing, data] : scene)
                contents[std::to_string(id) + "/" + drawing] = data.content;
        return contents;
    }

    std::string SceneFolder(int32_t scene) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "Scene-%3.3i", scene);
        return folder + "/" + name;
    }
    std::string DrawingPath(int32_t scene, const std::string& drawing) const
    {
        return SceneFolder(scene) + "/Drawing/" + drawing + ".zvd";
    }

    // DB_ProjectSet
    UT_String GetName() const override { return UT_String(std::string_view(name)); }
    void SetName(const UT_String& text) override { name = text.str(); }
    void SetProjectPath(const UT_String& path) override { folder = path.str(); }
    CPersistentObjBase& GetStoredObject() override { return *this; }
    void MarkSaved(bool saved) override
    {
        if (!saved)
            return;
        ++savedCount;
        for (auto& [id, scene] : scenes)
            for (auto& [drawing, data] : scene)
                data.modified = false;
        m_droppedDrawings.clear();
        m_droppedScenes.clear();
    }

    void Save(DB_Archive& archive) const override
    {
        archive << static_cast<int32_t>(scenes.size());
        for (const auto& [id, scene] : scenes) {
            archive << id << static_cast<int32_t>(scene.size());
            DB_GetFileOps().CreateFolder(SceneFolder(id));
            DB_GetFileOps().CreateFolder(SceneFolder(id) + "/Drawing");
            for (const auto& [drawing, data] : scene) {
                archive << drawing;
                if (!data.modified && DB_FileExists(UT_String(std::string_view(DrawingPath(id, drawing)))))
                    continue;
                FxDrawing stored;
                stored.content = data.content;
                DB_SaveDrawingFile(UT_String(std::string_view(DrawingPath(id, drawing))), stored, nullptr);
            }
        }
        for (const std::string& path : m_droppedDrawings)
            DB_RemoveFile(UT_String(std::string_view(path)));
        for (const std::string& path : m_droppedScenes)
            DB_RemoveFolder(UT_String(std::string_view(path)));
    }

    void Load(DB_Archive& archive) override
    {
        scenes.clear();
        int32_t sceneCount = 0;
        archive >> sceneCount;
        archive.CheckCount(sceneCount, 8);
        for (int32_t s = 0; s < sceneCount; ++s) {
            int32_t id = 0, drawingCount = 0;
            archive >> id >> drawingCount;
            archive.CheckCount(drawingCount, 4);
            Scene& scene = scenes[id];
            for (int32_t d = 0; d < drawingCount; ++d) {
                std::string drawing;
                archive >> drawing;
                FxDrawing stored;
                if (!CGraphicObjFileIO().Load(UT_String(std::string_view(DrawingPath(id, drawing))), &stored, nullptr))
                    throw DB_Exception(UT_String(std::string_view("missing drawing " + DrawingPath(id, drawing))));
                scene[drawing] = {stored.content, false};
            }
        }
    }

private:
    std::vector<std::string> m_droppedDrawings;
    std::vector<std::string> m_droppedScenes;
};

inline UT_String U(const std::string& text) { return UT_String(std::string_view(text)); }

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every item below `folder`, with the bytes of files, for "nothing changed".
inline std::map<std::string, std::string> TreeOf(const std::string& folder)
{
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        tree[path] = it->is_regular_file() && !it->is_symlink() ? ReadText(path) : std::string("<item>");
    }
    return tree;
}
