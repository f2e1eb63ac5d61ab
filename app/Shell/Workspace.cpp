#include "Shell/Workspace.h"

#include "Bundle/NSBundleRef.h"
#include "String/UT_String.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
std::function<bool(const std::filesystem::path&)> g_opener;
std::function<bool(const std::string&)> g_urlOpener;

void WorkspaceTell(const WorkspaceOpenOutcome& outcome, bool shown, const std::string& reason = {})
{
    if (outcome)
        outcome(shown, shown ? std::string() : reason);
}

std::string WorkspaceText(const char* key) { return NSBundle_localizedString(key); }

// What the desktop's opener's end says, in the user's words. xdg-open ends
// with 1 for a bad call, 2 when the file is not there, 3 when no program
// for it (no browser) is found, 4 when the program it started failed.
std::string WorkspaceOpenerEnd(int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::NormalExit)
        return WorkspaceText("WorkspaceOpenerStopped");
    switch (exitCode) {
    case 2:
        return WorkspaceText("WorkspaceFileMissing");
    case 3:
        return WorkspaceText("WorkspaceNoBrowser");
    default:
        return UT_String::Formatted(WorkspaceText("WorkspaceBrowserFailed").c_str(), exitCode).str();
    }
}

// Hands the address to the desktop's opener. Qt starts that opener detached
// and never learns how it ended, so it is run here and watched instead; a
// desktop without one is left to Qt's own search for a browser.
bool WorkspaceLaunch(const QUrl& address, WorkspaceOpenOutcome outcome)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        const bool shown = QDesktopServices::openUrl(address);
        WorkspaceTell(outcome, shown, WorkspaceText("WorkspaceNoBrowser"));
        return shown;
    }
    // No parent: a browser that the opener keeps waiting on must outlive the
    // program rather than be killed with its watcher when the program ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromUtf8(address.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    // What the opener says about a failure still reaches the terminal.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, outcome](int exitCode, QProcess::ExitStatus status) {
                         WorkspaceTell(outcome, status == QProcess::NormalExit && exitCode == 0,
                                       WorkspaceOpenerEnd(exitCode, status));
                         process->deleteLater();
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    const UT_String error(process->errorString().toUtf8().constData());
    const std::string why = UT_String::Formatted(WorkspaceText("WorkspaceOpenerNotStarted").c_str(), &error).str();
    delete process;
    WorkspaceTell(outcome, false, why);
    return false;
}
} // namespace

bool Workspace_openFile(const std::filesystem::path& path, WorkspaceOpenOutcome outcome)
{
    if (g_opener) {
        const bool shown = g_opener(path);
        WorkspaceTell(outcome, shown, WorkspaceText("WorkspaceNoBrowser"));
        return shown;
    }
    return WorkspaceLaunch(QUrl::fromLocalFile(QString::fromStdString(path.string())), std::move(outcome));
}

void Workspace_setOpener(std::function<bool(const std::filesystem::path&)> opener)
{
    g_opener = std::move(opener);
}

bool Workspace_openURL(const std::string& url)
{
    if (g_urlOpener)
        return g_urlOpener(url);
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (url.empty() || !address.isValid() || address.scheme().isEmpty())
        return false;
    return WorkspaceLaunch(address, {});
}

void Workspace_setURLOpener(std::function<bool(const std::string&)> opener)
{
    g_urlOpener = std::move(opener);
}
