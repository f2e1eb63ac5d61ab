#pragma once

#include "Shell/CCorvaneApp.h"
#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ShellClasses.h"
#include "Shell/ShellDocument.h"
#include "Shell/Workspace.h"
#include "Shell/ZVApplication.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

// A document that only has a name.
class NamedDocument : public ShellDocument {
public:
    explicit NamedDocument(QString name) : m_name(std::move(name)) {}
    QString displayName() const override { return m_name; }

private:
    QString m_name;
};

// The application delegate over the bundle's resources, with user defaults
// of its own in a scratch folder.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellClasses_register();
        // No test opens a browser: pages and addresses only get recorded.
        Workspace_setOpener([this](const std::filesystem::path& path) {
            openedFiles.push_back(path);
            return true;
        });
        Workspace_setURLOpener([this](const std::string& url) {
            openedURLs.push_back(url);
            return true;
        });
        NSUserDefaultsRef::setStandardUserDefaultsFile(defaultsFile());
        makeApp();
    }

    void TearDown() override
    {
        app.reset();
        Workspace_setOpener([](const std::filesystem::path&) { return true; });
        Workspace_setURLOpener([](const std::string&) { return true; });
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "unused.plist");
    }

    std::string defaultsFile() const { return m_scratch / "defaults.plist"; }

    void makeApp()
    {
        app = std::make_unique<CCorvaneApp>(ZVApplication::shared());
        app->awakeFromNib(CCorvaneApp::mainMenuResource());
    }

    // Start-up as the program runs it.
    void launch()
    {
        app->applicationWillFinishLaunching();
        app->applicationDidFinishLaunching();
    }

    // The titles of a menu's items, separators as "-".
    static std::vector<std::string> titles(const QMenu* menu)
    {
        std::vector<std::string> out;
        for (const QAction* item : menu->actions())
            out.push_back(item->isSeparator() ? std::string("-") : item->text().toStdString());
        return out;
    }

    ScratchFolder m_scratch;
    std::unique_ptr<CCorvaneApp> app;
    std::vector<std::filesystem::path> openedFiles;
    std::vector<std::string> openedURLs;
};
