#include "Shell/Workspace.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const std::filesystem::path&)> g_opener;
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
