#include "Shell/WelcomePage.h"

#include "Bundle/NSBundleRef.h"
#include "Interface/MessagePanel.h"

#include <QTimer>

// Shared with the outcomes still to come: a page object that goes first
// leaves them nothing to report to.
struct WelcomePage::Reports {
    bool failureReported = false;
};

namespace {

void WelcomePageReportFailure(const std::filesystem::path& page, const std::string& reason)
{
    MessagePanel_runInformationalAlert("WelcomePageTitle", "WelcomePageNotShown", "OKButton", nullptr, nullptr,
                                       {page.string(), reason});
}

} // namespace

WelcomePage::WelcomePage() : m_reports(std::make_shared<Reports>()) {}

WelcomePage::~WelcomePage() = default;

std::filesystem::path WelcomePage::bundlePage()
{
    const std::filesystem::path resources = NSBundle_resourcesPath();
    if (resources.empty())
        return {};
    const std::filesystem::path page = resources / "Quenlo Info" / "zvq_welcome.html";
    std::error_code ec;
    return std::filesystem::is_regular_file(page, ec) ? page : std::filesystem::path();
}

bool WelcomePage::open(WorkspaceOutcome outcome)
{
    const std::filesystem::path page = bundlePage();
    if (page.empty())
        return false;
    std::weak_ptr<Reports> reports = m_reports;
    return Workspace_openFile(page, [reports, page, outcome = std::move(outcome)](bool shown,
                                                                                  const std::string& reason) {
        const std::shared_ptr<Reports> alive = reports.lock();
        const bool report = !shown && alive && !alive->failureReported;
        if (alive && !shown)
            alive->failureReported = true;
        // The panel waits for the event loop: a failure known at once (no
        // opener at all) comes during start-up, before any window is up.
        QTimer::singleShot(0, [report, page, shown, reason, outcome] {
            if (report)
                WelcomePageReportFailure(page, reason);
            if (outcome)
                outcome(shown);
        });
    });
}
