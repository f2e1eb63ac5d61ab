#include "Shell/ZVApplication.h"

#include "QtCommandRouting.h"
#include "QtResponderChain.h"

#include <gtest/gtest.h>

// The shell's tests need the application object; the offscreen platform of
// the test environment stands in for a display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ZVApplication app(argc, argv);
    QtResponderChain_install();
    QtCommandRouting_install();
    return RUN_ALL_TESTS();
}
