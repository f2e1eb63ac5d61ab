#include "ProjectFolderWriter.h"

#include "CCorvaneDocImp.h"
#include "ProjectFolderOps.h"
#include "ProjectPaths.h"

#include "Files/CFileException.h"
#include "Project/CAnimationSetObj.h"
#include "Storage/DB_AlertPanel.h"
#include "Storage/DB_ErrorList.h"

#include <cerrno>
#include <filesystem>

namespace {

std::string WriterChildPath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

std::string WriterLastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string WriterParentPath(const std::string& path)
{
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// The cause of the step that just failed, as the system gave it; steps that
// leave no error number say only that a step failed.
UT_String WriterCause(int error)
{
    if (error == 0)
        return UT_String::Localized("DB_SAVE_STEP_FAILED");
    return UT_String(std::string_view(CFileException::ErrorText(error)));
}

// The failures of the writer's own steps reach the user here; a failed save
// of the project storage has shown its own alert.
void WriterReport(const char* key, const std::string& path, int error)
{
    DB_RunCriticalAlert(UT_String::Localized("DB_SAVE_FAILED_TITLE"),
                        DB_LocalizedMessage(key, UT_String(std::string_view(path)), WriterCause(error)),
                        UT_String::Localized("OKButton"));
}

// The engine's name and path of the project, put back when a save fails
// after the engine was pointed at the staging folder.
class EngineNaming {
public:
    explicit EngineNaming(CCorvaneDocImp& engine)
        : m_engine(engine)
    {
        if (CAnimationSetObj* set = engine.GetAnimationSet()) {
            m_name = set->GetName();
            m_path = set->GetProjectPath();
        }
    }

    void Restore(bool markModified) const
    {
        CAnimationSetObj* set = m_engine.GetAnimationSet();
        if (!set)
            return;
        set->SetName(m_name);
        set->SetProjectPath(m_path);
        // The engine cleared its modified state when it wrote the staging
        // copy; that copy is gone, so the changes are unsaved again.
        if (markModified)
            m_engine.SetModified();
    }

private:
    CCorvaneDocImp& m_engine;
    UT_String m_name;
    UT_String m_path;
};

} // namespace

ProjectFolderWriter::ProjectFolderWriter(CCorvaneDocImp& engine)
    : ProjectFolderWriter(engine, ProjectFolderOps_disk())
{
}

ProjectFolderWriter::ProjectFolderWriter(CCorvaneDocImp& engine, ProjectFolderOps& ops)
    : m_engine(engine)
    , m_ops(ops)
{
}

bool ProjectFolderWriter::IsAcceptableTarget(const std::string& target, const std::string& currentFolder)
{
    if (target.empty())
        return false;
    if (currentFolder.empty())
        return true;
    // Into the project itself would copy the project into itself; over a
    // folder holding it would remove the open project.
    return !ProjectPaths_isInside(target, currentFolder) && !ProjectPaths_isInside(currentFolder, target);
}

std::string ProjectFolderWriter::Write(const std::string& requested, const std::string& type, int operation,
                                       const std::string& currentFolder)
{
    if (type != kProjectDocumentType || requested.empty())
        return {};
    if (operation != kProjectSave && operation != kProjectSaveAs && operation != kProjectSaveTo)
        return {};
    const bool hasFile = !currentFolder.empty();
    // The open project's folder by any spelling ("/", ".", a link) is a save
    // in place: never a removal of the project, nor a copy of it.
    if (hasFile && ProjectPaths_isSameFolder(currentFolder, requested))
        return SaveInPlace(currentFolder, operation == kProjectSaveAs);
    const std::string target = ProjectPaths_withProjectExtension(requested);
    if (hasFile && ProjectPaths_isSameFolder(currentFolder, target))
        return SaveInPlace(currentFolder, operation == kProjectSaveAs);
    if (operation == kProjectSave && hasFile)
        return SaveInPlace(currentFolder, false);
    if (!IsAcceptableTarget(target, currentFolder))
        return {};
    return SaveThroughStaging(target, currentFolder, hasFile);
}

std::string ProjectFolderWriter::SaveInPlace(const std::string& folder, bool saveAs)
{
    errno = 0;
    if (m_ops.Exists(folder)) {
        if (!m_ops.IsDirectory(folder)) {
            WriterReport("DB_PROJECT_NOT_SAVED", folder, ENOTDIR);
            return {};
        }
    } else if (!m_ops.CreateFolder(folder)) {
        WriterReport("DB_PROJECT_NOT_SAVED", folder, errno);
        return {};
    }
    errno = 0;
    if (!m_ops.IsAccessibleFolder(folder)) {
        WriterReport("DB_PROJECT_FOLDER_NOT_WRITABLE", folder, errno);
        return {};
    }
    m_engine.SetProjectPath(UT_String(folder));
    return m_engine.Save(UT_String(folder), saveAs) ? folder : std::string();
}

std::string ProjectFolderWriter::SaveThroughStaging(const std::string& target, const std::string& currentFolder,
                                                    bool copyOld)
{
    if (m_ops.Exists(target) && !m_ops.IsRecursivelyDeletable(target)) {
        WriterReport("DB_PROJECT_NOT_SAVED", target, EACCES);
        return {};
    }
    errno = 0;
    const std::string stagingFolder = m_ops.MakeStagingFolder(target);
    if (stagingFolder.empty()) {
        WriterReport("DB_PROJECT_NOT_SAVED", target, errno);
        return {};
    }
    // The staged project carries the target's own name, so that the engine
    // names its archive after it and the final rename changes no name.
    const std::string stage = WriterChildPath(stagingFolder, WriterLastComponent(target));
    const EngineNaming naming(m_engine);

    errno = 0;
    bool written = FillStaging(stage, currentFolder, copyOld) && m_ops.IsAccessibleFolder(stage);
    // Taken at once: the clean-up below sets its own.
    int error = written ? 0 : errno;
    bool engineSaved = false;
    bool told = false;
    if (written) {
        engineSaved = m_engine.Save(UT_String(stage), true);
        told = !engineSaved;
        errno = 0;
        // The copied files, the new ones and their folders are on disk
        // before the rename makes them the project.
        written = engineSaved && m_ops.FlushTree(stage) && PutInPlace(stage, stagingFolder, target);
        error = errno;
    }
    if (!written) {
        naming.Restore(engineSaved);
        m_ops.Remove(stagingFolder);
        if (!told)
            WriterReport("DB_PROJECT_NOT_SAVED", target, error);
        return {};
    }
    m_engine.SetProjectPath(UT_String(target));
    // What is left there is the replaced project; the new one is in place.
    // It goes only once the rename is on disk: before that, a power cut
    // could leave the target naming the project whose files were removed.
    if (m_ops.FlushFolder(WriterParentPath(target)))
        m_ops.Remove(stagingFolder);
    return target;
}

bool ProjectFolderWriter::FillStaging(const std::string& stage, const std::string& currentFolder, bool copyOld)
{
    if (!copyOld)
        return m_ops.CreateFolder(stage);
    if (!m_ops.Copy(currentFolder, stage))
        return false;
    const std::string oldArchive = WriterChildPath(stage, ProjectPaths_archiveName(currentFolder));
    const std::string newArchive = WriterChildPath(stage, ProjectPaths_archiveName(stage));
    if (oldArchive == newArchive || !m_ops.Exists(oldArchive))
        return true;
    return m_ops.Move(oldArchive, newArchive);
}

bool ProjectFolderWriter::PutInPlace(const std::string& stage, const std::string& stagingFolder,
                                     const std::string& target)
{
    if (!m_ops.Exists(target))
        return m_ops.Move(stage, target);
    if (m_ops.Exchange(stage, target))
        return true;
    // Where the file system cannot swap: the old project steps aside, and
    // comes back when the new one cannot take its place.
    const std::string aside = WriterChildPath(stagingFolder, ".replaced");
    if (!m_ops.Move(target, aside))
        return false;
    if (m_ops.Move(stage, target))
        return true;
    m_ops.Move(aside, target);
    return false;
}
