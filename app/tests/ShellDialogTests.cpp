// The integer dialog: what confirming a value answers, the range alert, and
// how a typed text reads as a number.

#include "Shell/DocumentProperties.h"
#include "Shell/IntegerDialogController.h"
#include "Shell/NewAnimationSetDialogController.h"
#include "Shell/ZVApplication.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Interface/MessagePanel.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <climits>

namespace {

class IntegerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "defaults.plist");
        m_previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title + ": " + request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(m_previous);
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "unused.plist");
    }

    // Opens the dialog with `value`, types `text`, presses OK; when the
    // dialog is still open after that, it is cancelled (answer 0 then).
    int confirm(int32_t value, int32_t minValue, int32_t maxValue, const char* text, int32_t* read = nullptr)
    {
        auto dialog = IntegerDialogController::newWithTitle("Frame", "Go to frame:", value, minValue, maxValue);
        bool stayedOpen = false;
        IntegerDialogController* running = dialog.get();
        QTimer::singleShot(0, running, [running, text, &stayedOpen] {
            running->integerField()->setText(text);
            running->onOK();
            // Still running on the next turn of the loop: OK was refused.
            // (Timers on the dialog die with it.)
            QTimer::singleShot(0, running, [running, &stayedOpen] {
                stayedOpen = true;
                running->onCancel();
            });
        });
        const int code = dialog->runModal();
        if (read)
            *read = dialog->integer();
        return stayedOpen ? 0 : code;
    }

    std::vector<std::string> alerts;

private:
    ScratchFolder m_scratch;
    MessagePanelPresenter m_previous;
};

TEST_F(IntegerDialog, ConfirmingAnswersOKOnlyForAChangedValueWithinBounds)
{
    struct Case {
        int32_t value, minValue, maxValue;
        const char* text;
        int answer; // 1000 OK, 1001 Cancel, 0 refused (the dialog stayed open)
    };
    const Case cases[] = {
        {5, 1, 10, "5", 1001},   {5, 1, 10, "6", 1000},   {5, 1, 10, "10", 1000}, {5, 1, 10, "11", 0},
        {5, 1, 10, "0", 0},      {3, -5, 5, "0", 1000},   {3, -5, 5, "-5", 1000}, {3, -5, 5, "abc", 0},
        {3, -5, 5, "-6", 0},     {3, -5, 5, " 4", 1000},
    };
    for (const Case& c : cases) {
        alerts.clear();
        int32_t read = 0;
        EXPECT_EQ(confirm(c.value, c.minValue, c.maxValue, c.text, &read), c.answer) << c.text;
        EXPECT_EQ(alerts.size(), c.answer == 0 ? 1u : 0u) << c.text;
        if (c.answer == 1000) {
            EXPECT_EQ(read, IntegerDialogController_integerValue(c.text)) << c.text;
        }
    }
}

TEST_F(IntegerDialog, TheRangeAlertNamesTheBounds)
{
    EXPECT_EQ(confirm(2, -3, 12, "99"), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("-3"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("12"), std::string::npos) << alerts[0];
    // The text, not the key.
    EXPECT_EQ(alerts[0].find("DS_IntegerRange"), std::string::npos) << alerts[0];
}

TEST(IntegerDialogText, ReadsTheLeadingNumberClampedTo32Bits)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},         {"abc", 0},        {"  -12x", -12},         {"+7", 7},
        {"12 34", 12},   {"2147483647", INT_MAX}, {"99999999999", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(IntegerDialogController_integerValue(text), value) << text;
}

// The document properties' keep-aspect box: ticking it changes nothing; an
// edit of one side then sets the other at 4:3, truncated.
TEST(DocumentPropertiesDialog, KeepAspectActsOnTheNextEditAndTruncates)
{
    ScratchFolder scratch;
    NSUserDefaultsRef::setStandardUserDefaultsFile(scratch / "defaults.plist");
    struct Case {
        const char* what;
        bool keep;
        const char* field;  // "width", "height", or "" for ticking the box
        const char* typed;  // typed over the field's text; "+" steps it up once
        int width, height;  // after the step, from 800 x 100
    };
    const Case cases[] = {
        {"tick alone", true, "", "", 800, 100},
        {"width 640", true, "width", "640", 640, 480},
        {"width 500", true, "width", "500", 500, 375},
        {"height 480", true, "height", "480", 640, 480},
        {"height 100", true, "height", "100", 133, 100},
        {"height stepped", true, "height", "+", 134, 101},
        {"unticked width", false, "width", "500", 500, 100},
        {"frame rate", true, "rate", "30", 800, 100},
    };
    for (const Case& c : cases) {
        DocumentProperties dialog;
        dialog.setFrameRate(24);
        dialog.setCameraWidth(800, 100);
        dialog.show();
        QCheckBox* box = dialog.findChild<QCheckBox*>("keepAspectRatio");
        ASSERT_NE(box, nullptr);
        if (c.keep)
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(dialog.keepAspectRatioEnabled(), c.keep) << c.what;
        QSpinBox* field = std::string(c.field) == "width"    ? dialog.cameraWidthField()
                          : std::string(c.field) == "height" ? dialog.cameraHeightField()
                          : std::string(c.field) == "rate"   ? dialog.frameRateField()
                                                             : nullptr;
        if (field && std::string(c.typed) == "+") {
            field->stepUp();
        } else if (field) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, c.typed);
        }
        int width = 0, height = 0;
        dialog.getCameraWidth(&width, &height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
    NSUserDefaultsRef::setStandardUserDefaultsFile(scratch / "unused.plist");
}

// Coming back to the new-project dialog (from its folder chooser, say), the
// keys go to the name again.
TEST(NewProjectDialog, BecomingActiveGivesTheNameTheKeys)
{
    ScratchFolder scratch;
    NSUserDefaultsRef::setStandardUserDefaultsFile(scratch / "defaults.plist");
    NewAnimationSetDialogController dialog;
    dialog.show();
    auto* choose = dialog.findChild<QPushButton*>("chooseProjectFolderButton");
    ASSERT_NE(choose, nullptr);
    choose->setFocus();
    ASSERT_EQ(dialog.focusWidget(), choose);
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activated);
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField());
    NSUserDefaultsRef::setStandardUserDefaultsFile(scratch / "unused.plist");
}

} // namespace
