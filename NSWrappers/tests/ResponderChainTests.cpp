/*
 * Tests how responder chains are edited (replace and insert), how actions are routed through the
 * application's chain, how interface items are validated, and the extended item wrapper.
 * NamedResponder reports its given name as className, so ChainOf can print a chain as
 * space-separated names and error texts name the test's responders. Responders owns every
 * responder a test makes. ChainFixture installs a provider that returns its own `chain` vector and
 * restores the earlier provider in TearDown, so each test fills `chain` after SetUp.
 */
#include "Responder/ExtendedValidatedUIItem.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Makes className answer the name given at construction and exposes addAction, so tests can attach
// handlers to any responder.
class NamedResponder : public NSResponder {
public:
    explicit NamedResponder(std::string name)
        : m_name(std::move(name))
    {
    }
    std::string className() const override { return m_name; }
    using NSResponder::addAction;

private:
    std::string m_name;
};

// Responders of one test; released at its end.
struct Responders {
    std::vector<NamedResponder*> all;
    // Allocates a responder and records it in `all`, so the destructor releases it once however
    // the test links it.
    NamedResponder* make(const char* name)
    {
        all.push_back(new NamedResponder(name));
        return all.back();
    }
    ~Responders()
    {
        for (NamedResponder* r : all)
            r->release();
    }
};

std::string ChainOf(NSResponder* start)
{
    std::string names;
    // Follows nextResponder until null, with a single space before every name but the first: a→b→c
    // gives "a b c", and a null start gives an empty string.
    for (NSResponder* r = start; r; r = r->nextResponder()) {
        if (!names.empty())
            names += ' ';
        names += r->className();
    }
    return names;
}

TEST(ResponderChainTest, ReplaceCases)
{
    Responders rs;
    NamedResponder* a = rs.make("a");
    NamedResponder* b = rs.make("b");
    NamedResponder* c = rs.make("c");
    a->setNextResponder(b);
    b->setNextResponder(c);

    // Nothing to do: true and unchanged.
    EXPECT_TRUE(NSResponder_replaceResponder(b, b, a));
    EXPECT_TRUE(NSResponder_replaceResponder(nullptr, c, a));
    EXPECT_EQ(ChainOf(a), "a b c");
    // The start is never compared with old.
    EXPECT_FALSE(NSResponder_replaceResponder(a, rs.make("x"), a));
    EXPECT_EQ(ChainOf(a), "a b c");

    NamedResponder* d = rs.make("d");
    // The arguments are old, new, start: d takes b's place between a and c, and b is unlinked, so
    // its nextResponder becomes null.
    EXPECT_TRUE(NSResponder_replaceResponder(b, d, a));
    EXPECT_EQ(ChainOf(a), "a d c");
    EXPECT_EQ(b->nextResponder(), nullptr);

    // Removal links the predecessor to the successor and frees old.
    EXPECT_TRUE(NSResponder_replaceResponder(d, nullptr, a));
    EXPECT_EQ(ChainOf(a), "a c");
    EXPECT_EQ(d->nextResponder(), nullptr);
    // Not in the chain any more.
    EXPECT_FALSE(NSResponder_replaceResponder(d, nullptr, a));
}

TEST(ResponderChainTest, ReplacingWithAResponderOfAnotherChainIsRefused)
{
    Responders rs;
    NamedResponder* a = rs.make("a");
    NamedResponder* b = rs.make("b");
    NamedResponder* other = rs.make("other");
    a->setNextResponder(b);
    other->setNextResponder(rs.make("tail"));
    // other already links to tail, so it counts as belonging to a chain; the call must throw
    // before touching a's chain, which the check after the catch confirms.
    try {
        NSResponder_replaceResponder(b, other, a);
        FAIL() << "no assertion";
    } catch (const NSInternalInconsistencyException& e) {
        EXPECT_STREQ(e.what(), "placing responder: other into chain of a while having 'em in another chain");
    }
    EXPECT_EQ(ChainOf(a), "a b");
}

TEST(ResponderChainTest, InsertCases)
{
    Responders rs;
    NamedResponder* a = rs.make("a");
    NamedResponder* b = rs.make("b");
    a->setNextResponder(b);

    // Directly behind start, before its former next responder.
    NSResponder_insertResponder(rs.make("x"), nullptr, a);
    EXPECT_EQ(ChainOf(a), "a x b");
    // Behind a given responder.
    NSResponder_insertResponder(rs.make("y"), a->nextResponder(), a);
    EXPECT_EQ(ChainOf(a), "a x y b");
    // After a responder that is not in the chain: appended.
    NSResponder_insertResponder(rs.make("z"), rs.make("stranger"), a);
    EXPECT_EQ(ChainOf(a), "a x y b z");
    // Null inserts nothing.
    NSResponder_insertResponder(nullptr, nullptr, a);
    EXPECT_EQ(ChainOf(a), "a x y b z");

    // b already sits in a's chain with z behind it, so inserting it again is refused with the same
    // wording as the replace case, and the order stays as it was.
    try {
        NSResponder_insertResponder(b, nullptr, a);
        FAIL() << "no assertion";
    } catch (const NSInternalInconsistencyException& e) {
        EXPECT_STREQ(e.what(), "inserting responder: b into chain of a while having 'em in another chain");
    }
    EXPECT_EQ(ChainOf(a), "a x y b z");
}

// An item that answers only action and tag.
class PlainItem : public NSValidatedUserInterfaceItem {
public:
    explicit PlainItem(std::string action)
        : m_action(std::move(action))
    {
    }
    std::string action() const override { return m_action; }
    int tag() const override { return 7; }

private:
    std::string m_action;
};

class ValidatingResponder : public NamedResponder {
public:
    using NamedResponder::NamedResponder;
    // Opts into validation and returns `answer`, so a test can switch the verdict between calls.
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem*) override { return answer; }
    bool answer = false;
};

class ChainFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this and returns a copy of `chain` on each call, so assignments in
        // the test body after SetUp are seen; the provider it replaces is kept for TearDown.
        m_previous = NSApplicationRef_setResponderChainProvider([this] { return chain; });
    }
    void TearDown() override { NSApplicationRef_setResponderChainProvider(std::move(m_previous)); }

    std::vector<NSResponder*> chain;
    Responders rs;

private:
    NSResponderChainProvider m_previous;
};

TEST_F(ChainFixture, TheFirstResponderThatAnswersReceivesTheAction)
{
    NamedResponder* view = rs.make("view");
    NamedResponder* document = rs.make("document");
    NamedResponder* engine = rs.make("engine");
    int documentRuns = 0;
    int engineRuns = 0;
    document->addAction("onSave:", [&](NSValidatedUserInterfaceItem*) { ++documentRuns; });
    engine->addAction("onSave:", [&](NSValidatedUserInterfaceItem*) { ++engineRuns; });
    chain = {view, document, engine};

    // view has no onSave:, and document is the first responder in chain order that has it, so
    // document is the target and engine's handler is not run.
    EXPECT_EQ(NSApplicationRef_targetForAction("onSave:", nullptr, nullptr), document);
    EXPECT_TRUE(NSApplicationRef_sendAction("onSave:", nullptr, nullptr));
    EXPECT_EQ(documentRuns, 1);
    EXPECT_EQ(engineRuns, 0);
    // An explicit target is asked alone.
    EXPECT_TRUE(NSApplicationRef_sendAction("onSave:", engine, nullptr));
    EXPECT_EQ(engineRuns, 1);
    // An explicit target that lacks the action gives no target; the chain is not searched in its
    // place.
    EXPECT_EQ(NSApplicationRef_targetForAction("onSave:", view, nullptr), nullptr);
    EXPECT_FALSE(NSApplicationRef_sendAction("onUnknown:", nullptr, nullptr));
}

TEST_F(ChainFixture, AnAssertionRaisedByAnActionEndsInTheRoutingLayer)
{
    NamedResponder* page = rs.make("page");
    page->addAction("onDelete:", [](NSValidatedUserInterfaceItem*) {
        throw NSInternalInconsistencyException("Invalid parameter not satisfying: _curSel >= 0");
    });
    page->addAction("onFail:", [](NSValidatedUserInterfaceItem*) { throw std::runtime_error("disk full"); });
    chain = {page};
    std::vector<std::string> reports;
    // Collects the reported texts for this test; the earlier reporter is put back at the end.
    NSExceptionReporter previous =
        NSApplicationRef_setExceptionReporter([&](const std::string& text) { reports.push_back(text); });

    // Reported once, not performed, and nothing unwinds past the call.
    EXPECT_FALSE(NSApplicationRef_sendAction("onDelete:", nullptr, nullptr));
    EXPECT_FALSE(NSApplicationRef_sendAction("onDelete:", page, nullptr));
    // sendAction catches the assertion, hands its text to the reporter and answers false; the
    // chain search and the explicit target each add one report, giving two.
    EXPECT_EQ(reports, std::vector<std::string>(2, "Invalid parameter not satisfying: _curSel >= 0"));
    // Only the interface's assertions end there; other failures are the
    // caller's to handle.
    EXPECT_THROW(NSApplicationRef_sendAction("onFail:", nullptr, nullptr), std::runtime_error);
    EXPECT_EQ(reports.size(), 2u);
    NSApplicationRef_setExceptionReporter(std::move(previous));
}

TEST_F(ChainFixture, ValidationOfControls)
{
    NamedResponder* plain = rs.make("plain");
    plain->addAction("onPlain:", [](NSValidatedUserInterfaceItem*) {});
    // make builds only NamedResponder, so this one is created directly and pushed into rs.all to
    // be released with the rest.
    auto* validating = new ValidatingResponder("validating");
    rs.all.push_back(validating);
    validating->addAction("onChecked:", [](NSValidatedUserInterfaceItem*) {});
    chain = {plain, validating};

    PlainItem unknown("onNothing:");
    PlainItem plainItem("onPlain:");
    PlainItem checked("onChecked:");
    // No receiver: disabled. A receiver without validation: enabled.
    EXPECT_FALSE(NSValidatedUserInterfaceItemRef_validate(&unknown, nullptr));
    EXPECT_TRUE(NSValidatedUserInterfaceItemRef_validate(&plainItem, nullptr));
    // Otherwise the receiver decides.
    EXPECT_FALSE(NSValidatedUserInterfaceItemRef_validate(&checked, nullptr));
    validating->answer = true;
    EXPECT_TRUE(NSValidatedUserInterfaceItemRef_validate(&checked, nullptr));
    // A given target that does not answer the action disables the item.
    EXPECT_FALSE(NSValidatedUserInterfaceItemRef_validate(&checked, plain));
}

TEST(ExtendedItemTest, OptionalOperationsOfAPlainItemDoNothing)
{
    PlainItem item("onGrid:");
    // PlainItem supplies only action and tag (fixed at 7); the wrapper gives neutral answers for
    // the rest: setState is ignored so state stays 0, title and representedObject are null,
    // getTitle returns 0, and realItem returns the wrapped item.
    ExtendedValidatedUIItem wrapper(&item);
    EXPECT_EQ(ExtendedValidatedUIItemRef_action(&wrapper), "onGrid:");
    EXPECT_EQ(ExtendedValidatedUIItemRef_tag(&wrapper), 7);
    EXPECT_FALSE(ExtendedValidatedUIItemRef_isMenu(&wrapper));
    ExtendedValidatedUIItemRef_setState(&wrapper, 1);
    EXPECT_EQ(ExtendedValidatedUIItemRef_state(&wrapper), 0);
    EXPECT_EQ(ExtendedValidatedUIItemRef_title(&wrapper), nullptr);
    EXPECT_EQ(ExtendedValidatedUIItemRef_getTitle(&wrapper, nullptr), 0);
    EXPECT_EQ(ExtendedValidatedUIItemRef_representedObject(&wrapper), nullptr);
    EXPECT_EQ(NSExtendedValidatedUIItemRef_realItem(&wrapper), &item);
}

TEST(ExtendedItemTest, NullItemsFailTheAssertion)
{
    try {
        // A null item raises the interface assertion; its text carries the standard prefix and the
        // protocol name, checked as substrings.
        ExtendedValidatedUIItemRef_state(nullptr);
        FAIL() << "no assertion";
    } catch (const NSInternalInconsistencyException& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid parameter not satisfying: "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("ExtendedValidatedUIItemProtocol"), std::string::npos);
    }
    EXPECT_THROW(NSValidatedUserInterfaceItemRef_action(nullptr), NSInternalInconsistencyException);
}

TEST(ExtendedItemTest, WrappersMadeByTheClassOperationGoWithTheirPool)
{
    PlainItem item("onGrid:");
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    // The wrapper comes back autoreleased into the pool: after the extra retain it holds 2,
    // releasing the pool drops that to 1, and the final release balances the retain.
    ExtendedValidatedUIItemRef wrapper = ExtendedValidatedUIItemRef_makeWithTarget(&item);
    wrapper->retain();
    EXPECT_EQ(NSObjectRef_retainCount(wrapper), 2);
    NSObjectRef_release(pool);
    EXPECT_EQ(NSObjectRef_retainCount(wrapper), 1);
    NSObjectRef_release(wrapper);
}

} // namespace
