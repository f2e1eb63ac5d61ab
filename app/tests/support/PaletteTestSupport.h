#pragma once

#include "support/ShellFixture.h"

#include "Shell/Palettes/ToolbarWindowController.h"

#include "Bundle/NSBundleRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QTest>

// A responder that answers the actions it is given and counts them; one
// that validates decides with `enable` and may set the on state.
class PaletteTestResponder : public NSResponder {
public:
    PaletteTestResponder(std::vector<std::string> actions, bool validates) : m_validates(validates)
    {
        for (const std::string& action : actions)
            addAction(action, [this, action](NSValidatedUserInterfaceItem*) { ++performed[action]; });
    }
    bool respondsToValidation() const override { return m_validates; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        ++validations;
        if (on.count(item->action()) && on[item->action()])
            item->setState(NSOnState);
        return !disabled.count(item->action());
    }

    std::map<std::string, int> performed;
    std::map<std::string, bool> on;
    std::map<std::string, bool> disabled;
    int validations = 0;

private:
    bool m_validates;
};

// The shell over a bundle of the test's own: an Info.plist whose
// "KivoToolbars" names a palette list written by the test. The responder
// chain is the test's.
class PaletteFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_previousChain = NSApplicationRef_setResponderChainProvider([this] { return chain; });
    }

    void TearDown() override
    {
        palettes.clear();
        NSApplicationRef_setResponderChainProvider(m_previousChain);
        NSBundle_setResourcesPath({});
        ShellFixture::TearDown();
    }

    // `lists` is the <dict> body of the palette list.
    void writeBundle(const std::string& lists)
    {
        const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
        m_bundle.WriteFile("Info.plist", header + "<dict><key>KivoToolbars</key><string>Palettes</string></dict></plist>");
        m_bundle.WriteFile("Palettes.list", header + "<dict>" + lists + "</dict></plist>");
        std::filesystem::create_directories(m_bundle / "Strings");
        m_bundle.WriteFile("Strings/ToolbarTips.plist",
                           header + "<dict><key>TipA</key><string>Tool A</string></dict></plist>");
        NSBundle_setResourcesPath(m_bundle.Path());
    }

    ToolbarWindowController* makePalette(const std::string& name, bool vertical, const char* verticalValue = "YES")
    {
        PlistValue::Dictionary entry{{"controller_name", "ToolbarWindowController"},
                                     {"nib_name", "ToolbarWindow"},
                                     {"internal_name", name}};
        if (vertical)
            entry["vertical"] = verticalValue;
        auto controller = std::make_unique<ToolbarWindowController>();
        EXPECT_TRUE(controller->initWithDictionary(PlistValue(std::move(entry))));
        palettes.push_back(std::move(controller));
        return palettes.back().get();
    }

    // A row palette "P" of the items, shown: its controls in row order (the
    // test sets its responder chain first).
    std::vector<QWidget*> showRowPalette(const std::string& items)
    {
        writeBundle("<key>P</key><array>" + items + "</array>");
        ToolbarWindowController* palette = makePalette("P", false);
        palette->showWindow(nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(palette->window()));
        return palette->controls();
    }

    static void postUpdate()
    {
        NSNotificationCenterRef::defaultCenter().postNotificationName("ToolbarUpdateNotification",
                                                                      ZVApplication::shared());
    }

    std::vector<NSResponder*> chain;
    std::vector<std::unique_ptr<ToolbarWindowController>> palettes;

private:
    ScratchFolder m_bundle;
    NSResponderChainProvider m_previousChain;
};

// An item dictionary in the palette list's XML.
inline std::string PaletteItem(const std::string& kind, const std::string& action, int width = 32, int height = 32,
                               const std::string& extra = {})
{
    return "<dict><key>item_kind</key><string>" + kind + "</string><key>action</key><string>" + action +
           "</string><key>width</key><integer>" + std::to_string(width) + "</integer><key>height</key><integer>" +
           std::to_string(height) + "</integer>" + extra + "</dict>";
}
