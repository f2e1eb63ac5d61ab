#include "Shell/Workspace.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
std::function<bool(const std::filesystem::path&)> g_opener;
std::function<bool(const std::string&)> g_urlOpener;

void WorkspaceTell(const WorkspaceOutcome& outcome, bool shown)
{
    if (outcome)
        outcome(shown);
}

// Hands the address to the desktop's opener. Qt starts that opener detached
// and never learns how it ended, so it is run here and watched instead; a
// desktop without one is left to Qt's own search for a browser.
bool WorkspaceLaunch(const QUrl& address, WorkspaceOutcome outcome)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        const bool shown = QDesktopServices::openUrl(address);
        WorkspaceTell(outcome, shown);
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
                         WorkspaceTell(outcome, status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    delete process;
    WorkspaceTell(outcome, false);
    return false;
}
} // namespace

bool Workspace_openFile(const std::filesystem::path& path, WorkspaceOutcome outcome)
{
    if (g_opener) {
        const bool shown = g_opener(path);
        WorkspaceTell(outcome, shown);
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
