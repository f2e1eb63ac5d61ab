#pragma once

#include <string>

class CCorvaneDocImp;
class ProjectFolderOps;

// How a project is being written: a plain save, a save under a new name
// (the document takes it), a save to a copy.
enum ProjectSaveOperation : int {
    kProjectSave = 0,
    kProjectSaveAs = 1,
    kProjectSaveTo = 2,
};

// Writes the open project into a project folder without ever putting the
// project on disk at risk:
//   - into the open project's own folder (by whatever spelling) the
//     journalled save writes in place;
//   - anywhere else the project is written complete into a new folder beside
//     the target (the old project's files copied first for a Save As), and
//     only then put in place, swapping out whatever project was there, which
//     is removed last. On any failure the staging folder goes and everything
//     on disk, and the engine's own path and name, stay as they were.
// A target inside the open project, or one holding it, is refused.
class ProjectFolderWriter {
public:
    explicit ProjectFolderWriter(CCorvaneDocImp& engine);
    ProjectFolderWriter(CCorvaneDocImp& engine, ProjectFolderOps& ops);

    // `target` gets the extension "zvpd" first; `currentFolder` is the open
    // project's folder, empty for a project never written. Answers the
    // folder that the document is now named after (the current folder for a
    // save in place), empty when nothing was saved.
    std::string Write(const std::string& target, const std::string& type, int operation,
                      const std::string& currentFolder);

    // Whether the target may be chosen at all (the save panel asks the same).
    static bool IsAcceptableTarget(const std::string& target, const std::string& currentFolder);

private:
    std::string SaveInPlace(const std::string& folder, bool saveAs);
    std::string SaveThroughStaging(const std::string& target, const std::string& currentFolder, bool copyOld);
    bool FillStaging(const std::string& stage, const std::string& currentFolder, bool copyOld);
    bool PutInPlace(const std::string& stage, const std::string& stagingFolder, const std::string& target);

    CCorvaneDocImp& m_engine;
    ProjectFolderOps& m_ops;
};
