// The welcome page in the user's browser, through a stand-in for the
// desktop's opener ("xdg-open") on PATH, so no real browser runs: a page no
// browser takes is reported once, in a message panel, however often it is
// asked for; a page that opens is reported nowhere.
#include "support/ShellFixture.h"

#include "Shell/WelcomePage.h"

#include "Interface/MessagePanel.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

class WelcomePageTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The desktop's own opening, not the fixture's recorder.
        Workspace_setOpener({});
        const char* path = std::getenv("PATH");
        m_savedPath = path ? std::optional<std::string>(path) : std::nullopt;
        std::filesystem::create_directory(bin());
        ::setenv("PATH", bin().c_str(), 1);
        m_presenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            panels.push_back(request);
            return 1;
        });
    }

    void TearDown() override
    {
        MessagePanel_SetPresenter(m_presenter);
        if (m_savedPath)
            ::setenv("PATH", m_savedPath->c_str(), 1);
        else
            ::unsetenv("PATH");
        ShellFixture::TearDown();
    }

    std::string bin() const { return m_scratch / "bin"; }
    std::string callLog() const { return m_scratch / "opened.log"; }

    // The opener on PATH: it notes the address it was given and exits with
    // `status` (3 is what xdg-open answers when it finds no browser).
    void installOpener(int status) const
    {
        const std::string script = m_scratch.WriteFile(
            "bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + callLog() + "'\nexit " + std::to_string(status) + "\n");
        ::chmod(script.c_str(), 0755);
    }

    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(callLog());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Asks for the page and waits until its outcome, and any report of it,
    // came.
    std::optional<bool> openAndWait(WelcomePage& page)
    {
        std::optional<bool> outcome;
        page.open([&outcome](bool shown) { outcome = shown; });
        QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000);
        return outcome;
    }

    std::vector<MessagePanelRequest> panels;

private:
    std::optional<std::string> m_savedPath;
    MessagePanelPresenter m_presenter;
};

struct OpenerCase {
    const char* name;
    std::optional<int> status;  // none: no opener on PATH at all
    bool shown;
    std::size_t panels;
    const char* reason = "";    // what the panel says went wrong
};

TEST_F(WelcomePageTest, APageNoBrowserTakesIsReportedOnceHoweverOftenItIsAskedFor)
{
    ASSERT_FALSE(WelcomePage::bundlePage().empty());
    const std::string address
        = QUrl::fromLocalFile(QString::fromStdString(WelcomePage::bundlePage().string())).toEncoded().toStdString();
    const OpenerCase cases[] = {
        {"the opener finds no browser", 3, false, 1, "no web browser could be found"},
        {"the browser is found and fails", 4, false, 1, "the web browser was found but could not show it"},
        {"no opener at all", std::nullopt, false, 1, "no web browser could be found"},
        {"the browser takes the page", 0, true, 0},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(bin() + "/xdg-open");
        std::filesystem::remove(callLog());
        if (c.status)
            installOpener(*c.status);
        panels.clear();
        WelcomePage page;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::optional<bool> outcome = openAndWait(page);
            ASSERT_TRUE(outcome.has_value());
            EXPECT_EQ(*outcome, c.shown);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(panels.size(), c.panels);
        if (!panels.empty()) {
            // The panel says where the page is, so the user can open it.
            EXPECT_NE(panels.front().message.find(WelcomePage::bundlePage().string()), std::string::npos)
                << panels.front().message;
            // And what went wrong, as the opener's end told it.
            EXPECT_NE(panels.front().message.find(c.reason), std::string::npos) << panels.front().message;
            EXPECT_FALSE(panels.front().title.empty());
        }
        // Every attempt reached the opener with the page's address.
        const std::vector<std::string> expected(c.status ? 3 : 0, address);
        EXPECT_EQ(calls(), expected);
    }
}

// The first start opens the page; when no browser takes it the user hears
// of it then, and a later attempt of the same run fails quietly.
TEST_F(WelcomePageTest, TheFirstStartReportsAndLaterAttemptsDoNotRepeatIt)
{
    installOpener(3);
    launch();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panels.empty(); }, 60000));
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(openAndWait(app->welcomePage()), std::optional<bool>(false));
    QCoreApplication::processEvents();
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(calls().size(), 2u);
}

} // namespace
