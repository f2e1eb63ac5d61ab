// Engine alerts: table texts are formats checked against their arguments;
// any other text, already formatted by its caller, is shown as written.

#include "Interface/MessagePanel.h"

#include "Bundle/NSBundleRef.h"
#include "ScratchFolder.h"
#include "String/CheckedFormat.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(CheckedFormatTests, ConversionsMustMatchTheirArguments)
{
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"%d of %s", {3, "Walk"}, "3 of Walk"},
        {"%@ at %5.1f%%", {std::string("Take"), 2.25}, "Take at   2.2%"},
        {"%2$s-%1$d", {7, "x"}, "x-7"},
        {"%04x", {255}, "00ff"},
        {"100%", {}, "100%"},
        // Missing or mismatched arguments, and %n, are copied as they stand.
        {"%s%n", {}, "%s%n"},
        {"%s%n", {"a"}, "a%n"},
        {"%d", {"text"}, "%d"},
        {"%s", {42}, "%s"},
        {"%ld items", {5}, "5 items"},
        {"%99999s", {"x"}, "%99999s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedFormat(c.format, c.arguments), c.expected) << c.format;
}

class MessagePanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scratch / "Strings");
        scratch.WriteFile("Strings/Localizable.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>OpeningProject</key><string>Opening Project</string>"
                          "<key>AccessDeniedIn</key><string>Access denied in %@.</string>"
                          "<key>OKButton</key><string>OK</string>"
                          "</dict></plist>");
        NSBundle_setResourcesPath(scratch.Path());
        m_previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            shown.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(m_previous);
        NSBundle_setResourcesPath({});
    }

    ScratchFolder scratch;
    std::vector<MessagePanelRequest> shown;
    int answer = 1;

private:
    MessagePanelPresenter m_previous;
};

TEST_F(MessagePanels, TableTextsAreFormats)
{
    answer = -1;
    EXPECT_EQ(MessagePanel_runCriticalAlert("OpeningProject", "AccessDeniedIn", "OKButton", nullptr, nullptr,
                                            {"/home/a/100%s.zvpd"}),
              -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].style, kMessagePanelCritical);
    EXPECT_EQ(shown[0].title, "Opening Project");
    EXPECT_EQ(shown[0].message, "Access denied in /home/a/100%s.zvpd.");
    EXPECT_EQ(shown[0].defaultButton, "OK");
    EXPECT_EQ(shown[0].alternateButton, "");
}

TEST_F(MessagePanels, OtherTextsAreShownAsWritten)
{
    MessagePanel_runAlert(nullptr, "Scene %s%n of 50% is damaged", nullptr, nullptr, nullptr, {});
    MessagePanel_runInformationalAlert("Unknown", "%s%n", "Unknown button", nullptr, nullptr, {"x", 3});
    MessagePanel_runCriticalAlertWithMessage("Title", "%s%n%d");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].message, "Scene %s%n of 50% is damaged");
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[1].message, "%s%n");
    EXPECT_EQ(shown[1].title, "Unknown");
    EXPECT_EQ(shown[1].defaultButton, "Unknown button");
    EXPECT_EQ(shown[2].message, "%s%n%d");
}

} // namespace
