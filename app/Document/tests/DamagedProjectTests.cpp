// Damaged project folders, opened and saved through the engine document and
// the folder writer: each ends in one message that names the file and the
// cause, none hangs, no drawing reference is lost (a drawing is back once
// its file is), and no staging folder is left behind.

#include "support/DocumentTestSupport.h"

#include "ProjectFolderWriter.h"
#include "ProjectPaths.h"

#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CFileException.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "ScratchFolder.h"
#include "Storage/DB_ErrorList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kDamagedWatchdogSeconds = 120;

// Every probe runs in a child under a watchdog (a hang answers "<hung>"),
// as "nobody" when the tests run as root, since permissions mean nothing to
// root.
std::string DamagedRunGuarded(const std::function<std::string()>& probe)
{
    return RunInChild(probe, kDamagedWatchdogSeconds);
}

std::string DamagedBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void DamagedWriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string DamagedText(const char* key, const std::string& first, const std::string& second = std::string())
{
    return DB_LocalizedMessage(key, UT_String(std::string_view(first)), UT_String(std::string_view(second))).str();
}

AS_DrawingLevelObj* DamagedFirstDrawingLevel(CCorvaneDocImp& doc)
{
    CDopeSheetObj* scene = doc.GetAnimationSet() ? doc.GetAnimationSet()->GetSceneAt(0) : nullptr;
    for (int32_t entry = 0; scene && entry < scene->GetLevelCount(); ++entry) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(entry)))
            return level;
    }
    return nullptr;
}

std::string DamagedDrawingPath(AS_DrawingLevelObj& level, int32_t frame)
{
    return level.GetSharedData()->GetDrawingPath(level.GetDrawingAt(frame)->GetFileName()).str();
}

// Every item below the folder whose name marks it as a save's leftover: a
// staging folder or a ".new" file.
std::vector<std::string> DamagedLeftovers(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find(".saving-") != std::string::npos || name.ends_with(".new"))
            found.push_back(it->path().string());
    }
    return found;
}

// Lets the process write files up to `limit` bytes, the excess failing with
// EFBIG as on a full disk; the process is a child that ends soon after.
void DamagedLimitFileSize(rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
}

// A project with two saved drawings in the first two cells, written by the
// folder writer; answers the first drawing's file, empty on failure.
std::string DamagedMakeProject(const std::string& folder)
{
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    AS_DrawingLevelObj* level = doc.New() ? DamagedFirstDrawingLevel(doc) : nullptr;
    if (!level)
        return {};
    for (int32_t frame = 0; frame < 2; ++frame) {
        level->SetCellDrawing(UT_String(std::string_view(std::to_string(frame + 1))), frame);
        level->GetDrawingAt(frame)->CreateEmptyDrawing();
        level->GetDrawingAt(frame)->GetDrawingForEdit();
    }
    ProjectFolderWriter writer(doc);
    if (writer.Write(folder, kProjectDocumentType, kProjectSave, "") != folder)
        return {};
    return DamagedDrawingPath(*level, 0);
}

struct DamagedOpenCase {
    const char* name;
    // Puts the damage where the drawing file was.
    std::function<void(const std::string& file)> damage;
    // The message that names the file and the cause.
    const char* key;
    // A file that is not there (missing, or behind a link that leads
    // nowhere) shows as an empty cell; other damage says why when the
    // drawing is asked for.
    bool emptyCell;
};

// Opens the damaged project, asks for the drawing, saves, puts the file
// back and reopens; answers what happened at each step.
std::string DamagedOpenSaveRestore(const std::string& folder, const DamagedOpenCase& c)
{
    const std::string file = DamagedMakeProject(folder);
    if (file.empty())
        return "<no project>";
    const std::string bytes = DamagedBytes(file);
    fs::remove(file);
    c.damage(file);

    std::ostringstream out;
    // What the shell's open allows before it reads anything.
    out << "access=" << ProjectPaths_accessOfFolder(folder);
    RecordingAlertPanel alerts;
    {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        out << " opened=" << doc.Load(UT_String(folder));
        for (const std::string& message : alerts.messages)
            out << " alert=" << message.substr(message.find("\n\n") + 2);
        AS_DrawingLevelObj* level = DamagedFirstDrawingLevel(doc);
        if (!level)
            return out.str() + " <no level>";
        std::string drawing;
        try {
            drawing = level->GetDrawingAt(0)->GetDrawing() ? "shown" : "empty";
        } catch (const DB_Exception& error) {
            drawing = error.GetMessage().str();
        }
        out << " drawing=" << drawing;
        ProjectFolderWriter writer(doc);
        out << " saved=" << (writer.Write(folder, kProjectDocumentType, kProjectSave, folder) == folder);
    }
    std::error_code error;
    fs::permissions(file, fs::perms::owner_all, error);
    fs::remove(file, error);
    DamagedWriteBytes(file, bytes);

    alerts.messages.clear();
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    out << " reopened=" << doc.Load(UT_String(folder)) << " alerts=" << alerts.messages.size();
    AS_DrawingLevelObj* level = DamagedFirstDrawingLevel(doc);
    out << " back=" << (level && level->GetDrawingAt(0) && level->GetDrawingAt(0)->GetDrawing());
    out << " leftovers=" << DamagedLeftovers(folder).size();
    return out.str();
}

} // namespace

class DamagedProjects : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentTypes(); }

    ScratchFolder scratch;
};

TEST_F(DamagedProjects, EachDamagedDrawingIsNamedWithItsCauseAndKept)
{
    const auto mkfifo = [](const std::string& file) { ::mkfifo(file.c_str(), 0666); };
    const DamagedOpenCase cases[] = {
        {"missing drawing", [](const std::string&) {}, "DB_FILE_NOT_FOUND", true},
        {"drawing as folder", [](const std::string& file) { fs::create_directory(file); }, "DB_FILE_IS_FOLDER", false},
        {"named pipe", mkfifo, "DB_FILE_NOT_PLAIN", false},
        {"/dev/zero link", [](const std::string& file) { fs::create_symlink("/dev/zero", file); }, "DB_FILE_NOT_PLAIN",
         false},
        {"dangling link", [](const std::string& file) { fs::create_symlink(file + ".gone", file); },
         "DB_FILE_DANGLING_LINK", true},
        {"link loop", [](const std::string& file) { fs::create_symlink(file, file); }, "DB_FILE_LINK_LOOP", true},
        {"unreadable drawing",
         [](const std::string& file) {
             DamagedWriteBytes(file, "x");
             fs::permissions(file, fs::perms::none);
         },
         "DB_FILE_ACCESS_DENIED", false},
    };
    int index = 0;
    for (const DamagedOpenCase& c : cases) {
        const std::string folder = scratch / ("Case" + std::to_string(index++) + ".zvpd");
        const std::string file = folder + "/Scene-001/Drawing/" + "Drawing-1.zvd";
        const std::string line = DamagedText(c.key, file);
        // A drawing nobody may write makes the project read-only, never
        // unusable.
        const std::string access = std::string(c.key) == "DB_FILE_ACCESS_DENIED" ? "1" : "2";
        const std::string expected = "access=" + access + " opened=1 alert=" + line +
                                     " drawing=" + (c.emptyCell ? "empty" : line) +
                                     " saved=1 reopened=1 alerts=0 back=1 leftovers=0";
        EXPECT_EQ(DamagedRunGuarded([&] { return DamagedOpenSaveRestore(folder, c); }), expected) << c.name;
    }
}

namespace {

struct DamagedSaveCase {
    const char* name;
    bool saveAs;
    // Done to the disk once the project is open and edited.
    std::function<void(const std::string& project)> damage;
    // The alert expected, built from the project and the Save As target;
    // empty when the save succeeds.
    std::function<std::string(const std::string& project, const std::string& target)> alert;
};

// Opens the project, changes its frame rate, damages the disk, saves in
// place or as the target; answers whether it was saved, the alerts, whether
// the old project is whole, and what the save left behind.
std::string DamagedSaveThrough(const std::string& scratch, const DamagedSaveCase& c)
{
    const std::string project = scratch + "/Saved.zvpd";
    const std::string target = scratch + "/Copy.zvpd";
    if (DamagedMakeProject(project).empty())
        return "<no project>";
    const std::string archive = DamagedBytes(project + "/Saved.zvp");
    RecordingAlertPanel alerts;
    std::ostringstream out;
    {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        if (!doc.Load(UT_String(project)))
            return "<not opened>";
        doc.SetProjectSettings(500, 375, 7);
        c.damage(project);
        ProjectFolderWriter writer(doc);
        const std::string written = c.saveAs ? writer.Write(target, kProjectDocumentType, kProjectSaveAs, project)
                                             : writer.Write(project, kProjectDocumentType, kProjectSave, project);
        out << "saved=" << !written.empty();
    }
    for (const std::string& message : alerts.messages)
        out << " alert=" << message;
    out << " old=" << (DamagedBytes(project + "/Saved.zvp") == archive);
    out << " leftovers=" << DamagedLeftovers(scratch).size();
    return out.str();
}

// Takes the right to write from every folder of the project.
void DamagedReadOnlyFolders(const std::string& project)
{
    std::vector<std::string> folders{project};
    for (const auto& entry : fs::recursive_directory_iterator(project)) {
        if (entry.is_directory())
            folders.push_back(entry.path().string());
    }
    for (const std::string& folder : folders)
        ::chmod(folder.c_str(), 0555);
}

} // namespace

TEST_F(DamagedProjects, EachFailedSaveIsToldAndLeavesNothingBehind)
{
    const std::string tooLarge = CFileException::ErrorText(EFBIG);
    const DamagedSaveCase cases[] = {
        {"read-only folder, save", false, DamagedReadOnlyFolders,
         [](const std::string& project, const std::string&) {
             return DamagedText("DB_PROJECT_FOLDER_NOT_WRITABLE", project, CFileException::ErrorText(EACCES));
         }},
        {"read-only folder, Save As", true, DamagedReadOnlyFolders,
         [](const std::string&, const std::string&) { return std::string(); }},
        {"full disk, save", false, [](const std::string&) { DamagedLimitFileSize(16); },
         [&](const std::string& project, const std::string&) {
             return DamagedText("DBM_SaveAnimationSetErr",
                                DamagedText("DB_CANNOT_WRITE_FILE", project + "/Saved.zvp.new", tooLarge)) +
                    " alert=" + DamagedText("DB_CANNOT_WRITE_FILE", project + "/Saved.zvp.new", tooLarge) + "\n";
         }},
        {"full disk, Save As", true, [](const std::string&) { DamagedLimitFileSize(16); },
         [&](const std::string&, const std::string& target) {
             return DamagedText("DB_PROJECT_NOT_SAVED", target, tooLarge);
         }},
    };
    int index = 0;
    for (const DamagedSaveCase& c : cases) {
        const std::string folder = scratch / ("Case" + std::to_string(index++));
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        const std::string expectedAlert = c.alert(folder + "/Saved.zvpd", folder + "/Copy.zvpd");
        const std::string expected = std::string("saved=") + (expectedAlert.empty() ? "1" : "0") +
                                     (expectedAlert.empty() ? "" : " alert=" + expectedAlert) +
                                     " old=1 leftovers=0";
        EXPECT_EQ(DamagedRunGuarded([&] { return DamagedSaveThrough(folder, c); }), expected) << c.name;
    }
}

// A journal that is a named pipe is neither waited on nor acted on: the open
// fails with the reason and the project is left as it was.
TEST_F(DamagedProjects, AJournalThatIsAPipeFailsTheOpenWithItsReason)
{
    const std::string folder = scratch / "Piped.zvpd";
    const std::string answer = DamagedRunGuarded([&] {
        if (DamagedMakeProject(folder).empty())
            return std::string("<no project>");
        const std::string archive = DamagedBytes(folder + "/Piped.zvp");
        ::mkfifo((folder + "/save.log").c_str(), 0666);
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        const bool opened = doc.Load(UT_String(folder));
        return "opened=" + std::to_string(opened) + " error=" + doc.LoadError() +
               " old=" + std::to_string(DamagedBytes(folder + "/Piped.zvp") == archive);
    });
    EXPECT_EQ(answer, "opened=0 error=" + DamagedText("DB_UNABLE_TO_RECOVER_SAVE", folder + "/save.log") + " old=1");
}
