#include "Shell/Workspace.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const std::filesystem::path&)> g_opener;
std::function<bool(const std::string&)> g_urlOpener;
}

bool Workspace_openFile(const std::filesystem::path& path)
{
    if (g_opener)
        return g_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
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
    return QDesktopServices::openUrl(address);
}

void Workspace_setURLOpener(std::function<bool(const std::string&)> opener)
{
    g_urlOpener = std::move(opener);
}
