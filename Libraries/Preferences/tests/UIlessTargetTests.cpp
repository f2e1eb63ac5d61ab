/*
 * Exercises UIlessTarget key dispatch and chain upkeep, and UITarget's fallback to its menu items.
 * A single counting responder is installed as the whole responder chain. Servers are made with a
 * null target and chained after a fixture-owned head, so the newest server is tried first and
 * every action is found through the chain.
 */
#include "support/BindingFixture.h"

#include "UIKeyEvent.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kTargetCmd = UIBinder::kCommandKeyMask;
constexpr std::uint32_t kTargetShift = UIBinder::kShiftKeyMask;
// A bit outside the modifier mask, used to check that matching ignores it.
constexpr std::uint32_t kTargetCapsLock = 0x00010000;

// Answers "save:", "open:" and "undo:", counting each; refuses the items
// whose tag is 13.
class TargetCountingResponder : public NSResponder {
public:
    TargetCountingResponder()
    {
        // Each action records its name and sender, so tests can check which server or menu item
        // performed.
        for (const char* action : {"save:", "open:", "undo:"})
            addAction(action, [this, action](NSValidatedUserInterfaceItem* sender) {
                performed.push_back(action);
                senders.push_back(sender);
            });
    }
    bool respondsToValidation() const override { return true; }
    // Tag 13 marks the items this responder refuses through validation.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override { return item->tag() != 13; }
    std::vector<std::string> performed;
    std::vector<NSValidatedUserInterfaceItem*> senders;
};

class KeyDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        responder = new TargetCountingResponder;
        // The provider answers the counting responder alone; the previous provider is kept for
        // TearDown.
        previous = NSApplicationRef_setResponderChainProvider([this] { return std::vector<NSResponder*>{responder}; });
    }
    void TearDown() override
    {
        NSApplicationRef_setResponderChainProvider(previous);
        // The responder was made with new and is freed through release().
        responder->release();
    }
    std::shared_ptr<UIlessTarget> server(const char* action, const char* key, std::uint32_t flags)
    {
        auto made = std::make_shared<UIlessTarget>(nullptr, action);
        made->setShortcut(key, flags);
        // Chaining after the head makes each new server the first one tried.
        made->chainInAfter(&head);
        return made;
    }
    static UIKeyEvent key(const char* characters, std::uint32_t flags, bool textHasFocus = false)
    {
        return UIKeyEvent{true, characters, flags, textHasFocus};
    }

    // The head has no action and no shortcut, so it never matches.
    UIlessTarget head{nullptr, {}};
    TargetCountingResponder* responder = nullptr;
    NSResponderChainProvider previous;
};

} // namespace

TEST_F(KeyDispatch, MatchingFollowsTheUniformFormAndTheMaskedFlags)
{
    const auto save = server("save:", "s", kTargetCmd);
    const auto open = server("open:", "A", kTargetShift | kTargetCmd);
    const auto none = server("undo:", "", 0);
    struct Case {
        UIKeyEvent event;
        UIlessTarget* found;
    } const cases[] = {
        {key("s", kTargetCmd), save.get()},
        // Caps lock is masked away; without shift the key is lower case.
        {key("S", kTargetCmd | kTargetCapsLock), save.get()},
        {key("a", kTargetShift | kTargetCmd), open.get()},
        {key("A", kTargetCmd), nullptr},
        {key("s", kTargetCmd | kTargetShift), nullptr},
        {key("s", 0), nullptr},
        // Typing goes to a focused text field, whatever the modifiers.
        {key("s", kTargetCmd, true), nullptr},
        {UIKeyEvent{false, "s", kTargetCmd, false}, nullptr},
        // An empty key never matches (the head and servers without shortcut).
        {key("", 0), nullptr},
    };
    // Perform is false, so matching is checked without performing anything.
    for (const Case& c : cases)
        EXPECT_EQ(UIlessTarget::proceedEvent(c.event, &head, false), c.found) << c.event.charactersIgnoringModifiers;
    // A null first server finds nothing.
    EXPECT_EQ(UIlessTarget::proceedEvent(key("s", kTargetCmd), nullptr, false), nullptr);
    EXPECT_TRUE(responder->performed.empty());
}

TEST_F(KeyDispatch, TheNewestOfTwoHoldersPerformsOnceAndStopsTheWalk)
{
    const auto older = server("open:", "s", kTargetCmd);
    const auto newer = server("save:", "s", kTargetCmd);
    // The newer server shadows the older one with the same shortcut.
    EXPECT_EQ(UIlessTarget::proceedEvent(key("s", kTargetCmd), &head, true), newer.get());
    EXPECT_EQ(responder->performed, std::vector<std::string>{"save:"});
    EXPECT_EQ(responder->senders.front(), newer.get());

    // A matching server that performs nothing ends the walk too.
    const auto dead = server("nothing:", "s", kTargetCmd);
    // Dead is now the newest match and no responder answers its action, so the call answers null
    // and the older servers stay untried.
    EXPECT_EQ(UIlessTarget::proceedEvent(key("s", kTargetCmd), &head, true), nullptr);
    EXPECT_EQ(responder->performed.size(), 1u);
}

TEST_F(KeyDispatch, MenuBoundServerFallsBackToItsItemsPassingOverRefusedOnes)
{
    UITarget bound(nullptr, {});
    // Without menu items the tag is zero.
    EXPECT_EQ(bound.tag(), 0);
    auto refused = std::make_unique<RecordingMenuItem>("open:", 13);
    auto accepted = std::make_unique<RecordingMenuItem>("undo:", 4);
    RecordingMenuItem* refusedItem = refused.get();
    RecordingMenuItem* acceptedItem = accepted.get();
    bound.addMenuItem(std::move(refused));
    // A null item is not kept, so two items remain.
    bound.addMenuItem(nullptr);
    bound.addMenuItem(std::move(accepted));
    EXPECT_EQ(bound.menuItems().size(), 2u);
    // With items, the tag follows the first one added.
    EXPECT_EQ(bound.tag(), 13);
    // Asking performs nothing.
    EXPECT_TRUE(bound.canPerformAction());
    EXPECT_TRUE(responder->performed.empty());
    // The refused item is passed over, and the accepted one performs as sender.
    EXPECT_TRUE(bound.performAction());
    EXPECT_EQ(responder->performed, std::vector<std::string>{"undo:"});
    EXPECT_EQ(responder->senders.front(), acceptedItem);

    // Key equivalents: shift shows the upper-case key; a cleared key clears
    // the modifier mask too.
    bound.setShortcut("z", kTargetShift | kTargetCmd | kTargetCapsLock);
    EXPECT_EQ(refusedItem->keyEquivalent(), "Z");
    EXPECT_EQ(acceptedItem->keyEquivalentModifierMask(), kTargetShift | kTargetCmd);
    bound.setShortcut("", kTargetCmd);
    EXPECT_EQ(acceptedItem->keyEquivalent(), "");
    EXPECT_EQ(acceptedItem->keyEquivalentModifierMask(), 0u);

    // With no receiver at all, nothing is performed.
    UITarget empty(nullptr, "nowhere:");
    // There is no receiver for nowhere: and there are no items, so nothing would be performed.
    EXPECT_FALSE(empty.canPerformAction());
    EXPECT_FALSE(empty.performAction());

    // Only refused items: nothing would be performed.
    UITarget refusing(nullptr, {});
    refusing.addMenuItem(std::make_unique<RecordingMenuItem>("open:", 13));
    EXPECT_FALSE(refusing.canPerformAction());
    EXPECT_FALSE(refusing.performAction());
}

TEST_F(KeyDispatch, ChainLinksStayConsistentWhenServersLeave)
{
    auto a = server("save:", "a", kTargetCmd);
    auto b = server("save:", "b", kTargetCmd);
    auto c = server("save:", "c", kTargetCmd);
    // head, c, b, a
    b.reset();
    EXPECT_EQ(head.next(), c.get());
    EXPECT_EQ(c->next(), a.get());
    EXPECT_EQ(a->previous(), c.get());
    // Re-chaining moves a from the end to just behind the head.
    a->chainInAfter(&head);
    EXPECT_EQ(head.next(), a.get());
    EXPECT_EQ(a->next(), c.get());
    EXPECT_EQ(c->next(), nullptr);
    // A null anchor only unchains c, ending the chain at a.
    c->chainInAfter(nullptr);
    EXPECT_EQ(a->next(), nullptr);
}
