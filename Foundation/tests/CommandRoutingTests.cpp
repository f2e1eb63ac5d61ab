/*
 * Checks how commands reach engine objects. CCmdUI wraps an interface item so update handlers can
 * enable it and set its check, radio state, tag and title; C functions take a CCmdUI handle and
 * tolerate null. Grid is an engine object whose CResponder makes a GridResponder on demand. That
 * responder maps the action name to Grid's command and routes validation to Grid's update handler.
 * A fixture puts Grid's responder alone in the application's responder chain, so sending and
 * validating an action both go through it.
 */
#include "Interface/BaseResponder.h"
#include "Interface/CCmdUI.h"
#include "Interface/CResponder.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSApplicationRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A menu item with every optional property.
class MenuItem : public NSValidatedUserInterfaceItem {
public:
    explicit MenuItem(std::string action, int tag = 0)
        : m_action(std::move(action))
        , m_tag(tag)
    {
    }
    std::string action() const override { return m_action; }
    int tag() const override { return m_tag; }
    bool isMenuItem() const override { return true; }
    // Every setter stores the value and answers true.
    bool setTag(int tag) override
    {
        m_tag = tag;
        return true;
    }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }

    bool enabled = false;

private:
    std::string m_action;
    int m_tag;
    // State starts at 0 and the title at "Grid", so a test sees exactly what a handler changed.
    int m_state = 0;
    std::string m_title = "Grid";
};

// An engine object with one command, as the grid has.
class Grid : public CResponder {
public:
    bool on = false;
    bool available = true;
    int responderCount = 0;

    void OnGridOnOff() { on = !on; }
    // Returns early while unavailable, so the item is never enabled and validation fails.
    // Otherwise a menu item gets a title naming the next toggle, and any other item gets a check
    // mark.
    void OnUpdateGridOnOff(CCmdUI* cmdui)
    {
        if (!available)
            return;
        cmdui->Enable(true);
        if (cmdui->IsMenu())
            cmdui->SetTitle(on ? "Turn Grid Off" : "Turn Grid On");
        else
            cmdui->SetCheck(on);
    }

protected:
    NSResponder* CreateResponder() override;
};

class GridResponder : public BaseResponder {
public:
    explicit GridResponder(Grid* grid)
        : m_grid(grid)
    {
        // Only this one action is registered. It calls the Grid through the raw pointer it holds,
        // so the Grid must outlive the responder.
        addAction("onGridOnOff:", [this](NSValidatedUserInterfaceItem*) { m_grid->OnGridOnOff(); });
    }
    std::string className() const override { return "GridResponder"; }

protected:
    // Runs the Grid's update handler for its action and answers true for every action.
    // SilentResponder below overrides no validation and throws instead.
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override
    {
        if (action == "onGridOnOff:")
            m_grid->OnUpdateGridOnOff(cmdui);
        return true;
    }

private:
    Grid* m_grid;
};

NSResponder* Grid::CreateResponder()
{
    // Counts each creation so tests can tell a reused responder from a new one.
    ++responderCount;
    return new GridResponder(this);
}

TEST(CCmdUITest, StartsDisabledAndCheckEnables)
{
    MenuItem item("onGridOnOff:");
    ExtendedValidatedUIItem wrapper(&item);
    CCmdUI cmdui(&wrapper);
    // A fresh CCmdUI is disabled until a handler enables it.
    EXPECT_FALSE(cmdui.IsEnabled());
    EXPECT_FALSE(ValidatedUIItem_isEnabled(&cmdui));
    item.setState(1);
    // SetCheck also enables the item, and false takes the state from 1 back to 0.
    cmdui.SetCheck(false);
    EXPECT_TRUE(cmdui.IsEnabled());
    EXPECT_EQ(cmdui.GetState(), 0);
    cmdui.SetRadio(true);
    EXPECT_EQ(item.state(), 1);
}

TEST(CCmdUITest, TitlesTagsAndTheNullEntries)
{
    MenuItem item("onGridOnOff:", 3);
    ExtendedValidatedUIItem wrapper(&item);
    CCmdUI* cmdui = ValidatedUIItem_create(&wrapper);
    EXPECT_EQ(cmdui->GetTag(), 3);
    ValidatedUIItem_setTag(cmdui, 9);
    EXPECT_EQ(item.tag(), 9);
    ValidatedUIItem_setTitle(cmdui, "Grille \xc3\xa9");
    // With a null buffer, copyTitle only answers the length in bytes, without a terminator: 7
    // plain characters plus the two escaped bytes make 9.
    const int length = ValidatedUIItem_copyTitle(cmdui, nullptr);
    EXPECT_EQ(length, 9);
    // The buffer is prefilled with 'x', so the string comparison proves the copy wrote the
    // terminator.
    std::vector<char> buffer(length + 1, 'x');
    ValidatedUIItem_copyTitle(cmdui, buffer.data());
    EXPECT_STREQ(buffer.data(), "Grille \xc3\xa9");
    EXPECT_STREQ(ValidatedUIItem_getTitle(cmdui), "Grille \xc3\xa9");
    // A key missing from the string table shows as the key.
    ValidatedUIItem_setLocalizedTitle(cmdui, "NoSuchTitleKey");
    EXPECT_EQ(item.title(), "NoSuchTitleKey");
    EXPECT_EQ(ValidatedUIItem_enable(cmdui, true), cmdui);
    EXPECT_TRUE(ValidatedUIItem_isEnabled(cmdui));
    ValidatedUIItem_delete(cmdui);

    // Every C entry takes a null handle and answers false, null or 0, or does nothing.
    EXPECT_FALSE(ValidatedUIItem_isEnabled(nullptr));
    EXPECT_EQ(ValidatedUIItem_enable(nullptr, true), nullptr);
    EXPECT_EQ(ValidatedUIItem_getState(nullptr), 0);
    EXPECT_EQ(ValidatedUIItem_getTitle(nullptr), nullptr);
    EXPECT_EQ(ValidatedUIItem_copyTitle(nullptr, nullptr), 0);
    ValidatedUIItem_setTitle(nullptr, "x");
    ValidatedUIItem_delete(nullptr);
}

TEST(CResponderTest, TheResponderIsMadeOnceAndReleased)
{
    Grid grid;
    NSResponder* responder = grid.GetResponder();
    EXPECT_EQ(grid.GetResponder(), responder);
    EXPECT_EQ(grid.responderCount, 1);
    // A retain count of 1 means the Grid holds the only reference.
    EXPECT_EQ(responder->retainCount(), 1);
    grid.ReleaseResponder();
    // After ReleaseResponder, the next GetResponder makes a fresh responder, so the count goes to
    // 2.
    EXPECT_NE(grid.GetResponder(), nullptr);
    EXPECT_EQ(grid.responderCount, 2);
}

class RoutingFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the previous provider so TearDown can put it back; the chain holds only the Grid's
        // responder, made through GetResponder.
        m_previous = NSApplicationRef_setResponderChainProvider(
            [this] { return std::vector<NSResponder*> {grid.GetResponder()}; });
    }
    void TearDown() override { NSApplicationRef_setResponderChainProvider(std::move(m_previous)); }

    Grid grid;

private:
    NSResponderChainProvider m_previous;
};

TEST_F(RoutingFixture, AnEngineObjectAnswersAndValidatesThroughItsResponder)
{
    MenuItem item("onGridOnOff:");
    // Validation runs the update handler through the responder; the grid is off, so the title
    // offers to turn it on.
    EXPECT_TRUE(NSValidatedUserInterfaceItemRef_validate(&item, nullptr));
    EXPECT_EQ(item.title(), "Turn Grid On");
    EXPECT_TRUE(NSApplicationRef_sendAction("onGridOnOff:", nullptr, &item));
    EXPECT_TRUE(grid.on);
    EXPECT_TRUE(NSValidatedUserInterfaceItemRef_validate(&item, nullptr));
    EXPECT_EQ(item.title(), "Turn Grid Off");

    grid.available = false;
    // While unavailable, the handler never enables the item, so validation answers false.
    EXPECT_FALSE(NSValidatedUserInterfaceItemRef_validate(&item, nullptr));
}

class SilentResponder : public BaseResponder {
public:
    SilentResponder()
    {
        addAction("onThing:", [](NSValidatedUserInterfaceItem*) {});
    }
};

TEST(BaseResponderTest, AResponderThatValidatesNeitherWayIsAnError)
{
    auto* responder = new SilentResponder;
    MenuItem item("onThing:");
    try {
        // The action exists, but the responder overrides neither validation, so validating throws;
        // the message names both selectors that could be overridden.
        responder->validateUserInterfaceItem(&item);
        FAIL() << "no exception";
    } catch (const NSInternalInconsistencyException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("validateExtendedUserInterfaceItem:action:"), std::string::npos);
        EXPECT_NE(text.find("validateUserInterfaceItemBridge:action:"), std::string::npos);
    }
    // The responder was made with new and is given back with release.
    responder->release();
}

} // namespace

TEST(BaseResponderTest, BornAndDieOnlyWhenPosting)
{
    std::vector<std::string> seen;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    const auto born = center.addObserver(&seen, [&](const NSNotification& n) { seen.push_back("born"); },
                                         "WeakResponderDidBornNotification");
    const auto die = center.addObserver(&seen, [&](const NSNotification& n) { seen.push_back("die"); },
                                        "WeakResponderWillDieNotification");
    {
        // Inherits BaseResponder's constructors, so Quiet() and Quiet(true) use the base ones.
        struct Quiet final : BaseResponder {
            using BaseResponder::BaseResponder;
        };
        // The default constructor posts nothing.
        Quiet silent;
        EXPECT_TRUE(seen.empty());
        Quiet posting(true);
        EXPECT_EQ(seen, (std::vector<std::string>{"born"}));
    }
    // Only the responder that posted its birth posts its death when the scope ends.
    EXPECT_EQ(seen, (std::vector<std::string>{"born", "die"}));
    center.removeObserver(born);
    center.removeObserver(die);
}
