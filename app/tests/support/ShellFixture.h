#pragma once

#include "Shell/CCorvaneApp.h"
#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ShellClasses.h"
#include "Shell/ShellDocument.h"
#include "Shell/Workspace.h"
#include "Shell/ZVApplication.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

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
        if (m_standInBundle)
            NSBundle_setResourcesPath({});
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

    // Start-up as the program runs it: the shipped windows, and a document
    // window standing in for the canvas windows unless the test has those.
    void launch()
    {
        if (m_documentWindowStandIn && !m_standInBundle)
            bundleWithDocumentWindow();
        app->applicationWillFinishLaunching();
        app->applicationDidFinishLaunching();
    }

    // The canvas windows' classes are not in the shell's test program: a
    // plain window of the document stands in for them, the main window of
    // both document modes with a window-menu entry on Command-1, listed in
    // a copy of the bundle's window list. The rest of the bundle is the
    // shipped one.
    void bundleWithDocumentWindow()
    {
        const std::filesystem::path resources = NSBundle_resourcesPath();
        const std::optional<PlistValue> listName = NSBundle_objectForInfoDictionaryKey("KivoWindows");
        if (resources.empty() || !listName || !listName->AsString())
            return;
        const std::filesystem::path list = NSBundle_pathForResource(*listName->AsString(), "list");
        std::ifstream in(list);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t array = text.find("<array>");
        if (array == std::string::npos)
            return;
        text.insert(array + 7, R"(
		<dict>
			<key>controller_name</key><string>ProjectWindowController</string>
			<key>has_storable_state</key><string>YES</string>
			<key>internal_name</key><string>ProjectWindow</string>
			<key>is_document_adoptable</key><string>YES</string>
			<key>is_main_window</key><string>YES</string>
			<key>menus</key>
			<dict><key>WindowMenu</key><dict>
				<key>menu_item_accel</key><string>1:cmd</string>
				<key>menu_item_action</key><string>menu_item_bring2front_action</string>
			</dict></dict>
			<key>modes</key><array><string>DrawingMode</string><string>ScenePlanningMode</string></array>
			<key>nib_name</key><string>ProjectWindow</string>
			<key>sort_hint</key><string>100</string>
		</dict>)");
        const std::filesystem::path bundle = m_scratch / "StandInBundle";
        std::filesystem::create_directory(bundle);
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            if (entry.path().filename() != list.filename())
                std::filesystem::create_symlink(entry.path(), bundle / entry.path().filename());
        }
        std::ofstream(bundle / list.filename()) << text;
        NSBundle_setResourcesPath(bundle);
        m_standInBundle = true;
    }

    bool m_documentWindowStandIn = true;
    bool m_standInBundle = false;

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
