/*
 * Replaces the progress panel functions for engine tests, with no window behind them. Every
 * created panel is kept in process-wide state (`owned` holds it, `all` lists it) until
 * TestProgressPanel_reset. So a destroyed panel can still be inspected, and its handle stays
 * valid. Each panel copies the scripted press at creation, and the pump function answers from that
 * copy. Position changes are recorded as bracketed-percentage titles. Creation can be made to fail
 * on demand.
 */
#include "TestProgressPanel.h"

#include <memory>

namespace {

// The shared state. `all` and `owned` hold the same panels in creation order; `pressAtPump` and
// `press` are copied into each new panel.
struct TestProgressState {
    std::vector<std::unique_ptr<TestProgressPanel>> owned;
    std::vector<TestProgressPanel*> all;
    int pressAtPump = 0;
    int press = kProgressNothing;
    bool failCreation = false;
};

TestProgressState& ProgressState()
{
    static TestProgressState state;
    return state;
}

} // namespace

const std::vector<TestProgressPanel*>& TestProgressPanel_all() { return ProgressState().all; }

void TestProgressPanel_scriptPress(int pump, int press)
{
    ProgressState().pressAtPump = pump;
    ProgressState().press = press;
}

void TestProgressPanel_reset()
{
    TestProgressState& state = ProgressState();
    state.all.clear();
    state.owned.clear();
    state.pressAtPump = 0;
    state.press = kProgressNothing;
    state.failCreation = false;
}

void TestProgressPanel_failCreation(bool fail) { ProgressState().failCreation = fail; }

// There is never a main window.
NSWindowRef ProgressControllerRef_mainWindow() { return nullptr; }

ProgressControllerRef ProgressControllerRef_create(
    NSWindowRef, const char* title, const char* customTitle, bool animation)
{
    TestProgressState& state = ProgressState();
    if (state.failCreation)
        return nullptr;
    auto panel = std::make_unique<TestProgressPanel>();
    panel->title = title ? title : "";
    panel->hasCustomButton = customTitle != nullptr;
    panel->customTitle = customTitle ? customTitle : "";
    panel->animation = animation;
    // The script is copied here, so a later TestProgressPanel_scriptPress affects only panels made
    // after it.
    panel->pressAtPump = state.pressAtPump;
    panel->press = state.press;
    state.all.push_back(panel.get());
    state.owned.push_back(std::move(panel));
    // The handle is the panel's own address; TestProgressPanel::of casts it back.
    return reinterpret_cast<ProgressControllerRef>(state.all.back());
}

void ProgressControllerRef_setWindowSize(ProgressControllerRef c, int lines, int width)
{
    // Lines are clamped to 0..10: -3 becomes 0, and 14 becomes 10.
    TestProgressPanel::of(c)->lines = lines < 0 ? 0 : (lines > 10 ? 10 : lines);
    TestProgressPanel::of(c)->width = width;
}

void ProgressControllerRef_setRange(ProgressControllerRef c, int lower, int upper, int)
{
    TestProgressPanel* panel = TestProgressPanel::of(c);
    panel->lower = lower;
    panel->upper = upper;
    // Resets the position to the lower bound, so a following setPos(lower) records no title.
    panel->position = lower;
}

void ProgressControllerRef_setText(ProgressControllerRef c, const char* text)
{
    TestProgressPanel::of(c)->text = text ? text : "";
}

int ProgressControllerRef_setPos(ProgressControllerRef c, int pos)
{
    TestProgressPanel* panel = TestProgressPanel::of(c);
    const int previous = panel->position;
    // A title is recorded only on an actual change. It is the title followed by the percentage
    // from ProgressControllerRef_percent in brackets.
    if (pos != previous) {
        panel->titles.push_back(panel->title + " ["
            + std::to_string(ProgressControllerRef_percent(pos, panel->lower, panel->upper)) + "%]");
        panel->position = pos;
    }
    // Answers the position held before the call.
    return previous;
}

int ProgressControllerRef_pickEvents(ProgressControllerRef c, int, int)
{
    TestProgressPanel* panel = TestProgressPanel::of(c);
    ++panel->pumps;
    // With pressAtPump 3, pumps 1 and 2 answer kProgressNothing and every pump from the third on
    // answers `press`. With 0, the press never comes.
    if (panel->pressAtPump > 0 && panel->pumps >= panel->pressAtPump)
        return panel->press;
    return kProgressNothing;
}

void ProgressControllerRef_show(ProgressControllerRef c) { TestProgressPanel::of(c)->visible = true; }
void ProgressControllerRef_hide(ProgressControllerRef c) { TestProgressPanel::of(c)->visible = false; }

void ProgressControllerRef_destroy(ProgressControllerRef c, int saveFrame)
{
    TestProgressPanel* panel = TestProgressPanel::of(c);
    // Only marks the panel; the memory stays until reset, so tests can read a destroyed panel.
    panel->destroyed = true;
    panel->visible = false;
    panel->savedFrame = saveFrame != 0;
}
