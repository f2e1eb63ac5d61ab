#pragma once

#include "Shell/Workspace.h"

#include <filesystem>
#include <memory>

// The bundle's welcome page ("Quenlo Info/zvq_welcome.html"), shown in the
// user's browser on the first start and from the about box. When no browser
// takes it, the user is told in a message panel, once: a machine without a
// browser would otherwise repeat the same alert on every attempt.
class WelcomePage {
public:
    WelcomePage();
    ~WelcomePage();
    WelcomePage(const WelcomePage&) = delete;
    WelcomePage& operator=(const WelcomePage&) = delete;

    // The page in the bundle; empty when the bundle has none.
    static std::filesystem::path bundlePage();

    // Shows the page; false when the bundle has none or no opener could be
    // started. `outcome` learns what became of it, after the failure, if
    // any, was reported.
    bool open(WorkspaceOutcome outcome = {});

private:
    struct Reports;
    std::shared_ptr<Reports> m_reports;
};
