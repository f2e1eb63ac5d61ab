#pragma once

#include "Progress/ProgressControllerRef.h"

#include <string>
#include <vector>

// The progress panel's plain functions without a window, for engine tests:
// every panel made is recorded, and a test scripts what the user presses.
// Linked instead of the Qt side; panels are kept (not freed) until Reset so
// that a test can look at a destroyed one.
struct TestProgressPanel {
    std::string title;
    std::string customTitle; // empty: no custom button
    bool hasCustomButton = false;
    bool animation = false;
    bool visible = false;
    bool destroyed = false;
    bool savedFrame = false;
    int lower = 0;
    int upper = 0;
    int position = 0;
    int lines = 0;
    int width = 0;
    int pumps = 0;
    std::string text;
    std::vector<std::string> titles; // every title shown, "<title> [n%]"
    // The answer of the pump numbered `pressAtPump` (1 = the first) and of
    // every later one; kProgressNothing before it.
    int pressAtPump = 0;
    int press = kProgressNothing;

    static TestProgressPanel* of(ProgressControllerRef c) { return reinterpret_cast<TestProgressPanel*>(c); }
};

// Panels made since the last reset, oldest first.
const std::vector<TestProgressPanel*>& TestProgressPanel_all();
// The answer every later-made panel gives from its `pump`-th pump on.
void TestProgressPanel_scriptPress(int pump, int press);
// Frees every recorded panel and forgets the script.
void TestProgressPanel_reset();
// Makes ProgressControllerRef_create fail (null) while set.
void TestProgressPanel_failCreation(bool fail);
