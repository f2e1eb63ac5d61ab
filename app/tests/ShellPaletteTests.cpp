/*
 * Tests toolbar palettes built from property-list descriptions. Each test writes named item arrays
 * into a bundle with writeBundle, builds a palette from one name with makePalette, and then checks
 * layout, state restoring, validation through the fixture's responder chain, repainting and
 * behaviour during a modal session. Expected frames are written y-up in the order the description
 * lists the items. PaletteControlsInDescriptionOrder restores that order, and the layout test
 * converts each frame to top-down widget geometry. Updates are driven by postUpdate, and the
 * validating responders record what they were asked and what they performed.
 */
#include "support/PaletteTestSupport.h"

#include "Shell/Palettes/CameraList.h"
#include "Shell/Palettes/ToolbarButton.h"
#include "Shell/Palettes/ToolbarPopupButton.h"
#include "Shell/Palettes/ToolbarWindow.h"

#include "CameraList/CameraListHandler.h"
#include "PropertyList/PlistXml.h"

#include <QMenu>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// One palette description and the layout expected from it. The items are concatenated dict
// elements, and a case with vertical false writes no orientation value.
struct PaletteLayoutCase {
    const char* name;
    std::string items;
    bool vertical;
    // Only looked at when vertical is true; the column cases show that "NO" gives the same column
    // as "YES".
    const char* verticalValue;
    QSizeF contentSize;
    // Frame origins in a y-up system, one per built control. Separators and skipped items have no
    // entry.
    std::vector<QPointF> origins; // y-up, in description order
};

// Orientation 0 is a column, as the layout test checks against the vertical flag. Reversing it
// makes index i line up with the i-th described control in both orientations.
std::vector<QWidget*> PaletteControlsInDescriptionOrder(ToolbarWindowController* palette)
{
    std::vector<QWidget*> controls = palette->controls();
    // A column is built from its last item up.
    if (palette->toolbarOrientation() == 0)
        std::reverse(controls.begin(), controls.end());
    return controls;
}

} // namespace

TEST_F(PaletteFixture, LayoutOfRowsAndColumns)
{
    // A dict whose item_kind is separator. It occupies space in a column but is not a control, so
    // the column cases expect two origins for three items.
    const std::string sep = "<dict><key>item_kind</key><string>separator</string></dict>";
    const PaletteLayoutCase cases[] = {
        {"Column", PaletteItem("button", "a:") + sep + PaletteItem("button", "b:"), true, "YES", {39, 77}, {{3, 44}, {3, 2}}},
        // The key's presence makes a column, whatever its value.
        {"ColumnNo", PaletteItem("button", "a:") + sep + PaletteItem("button", "b:"), true, "NO", {39, 77}, {{3, 44}, {3, 2}}},
        {"Row", PaletteItem("button", "a:") + PaletteItem("button", "b:", 20, 24), false, "", {60, 36}, {{2, 2}, {36, 6}}},
        // No kind counts as a separator, an unknown kind is skipped.
        {"Kinds",
         PaletteItem("button", "a:") + "<dict><key>action</key><string>x:</string></dict>" +
             PaletteItem("bogus", "y:") + PaletteItem("popup", "b:"),
         false, "", {80, 36}, {{2, 2}, {44, 2}}},
        {"Empty", "", false, "", {4, 4}, {}},
    };
    // Every case except Empty becomes one named array in a single bundle. Empty is never written,
    // and the palette built from that missing name is expected to be a 4×4 window with no
    // controls.
    std::string lists;
    for (const PaletteLayoutCase& c : cases) {
        if (std::string(c.name) != "Empty")
            lists += std::string("<key>") + c.name + "</key><array>" + c.items + "</array>";
    }
    // Written once, before any palette is made, so every case reads from the same bundle.
    writeBundle(lists);

    for (const PaletteLayoutCase& c : cases) {
        ToolbarWindowController* palette = makePalette(c.name, c.vertical, c.verticalValue);
        // A vertical description gives orientation 0 and a horizontal one gives 1.
        EXPECT_EQ(palette->toolbarOrientation(), c.vertical ? 0 : 1) << c.name;
        EXPECT_EQ(palette->contentSize(), c.contentSize) << c.name;
        QWidget* panel = palette->window();
        ASSERT_NE(qobject_cast<ToolbarWindow*>(panel), nullptr);
        EXPECT_EQ(panel->size(), c.contentSize.toSize()) << c.name;
        EXPECT_TRUE(panel->windowTitle().isEmpty()) << c.name;

        const std::vector<QWidget*> controls = PaletteControlsInDescriptionOrder(palette);
        // A fatal check, because the loop below indexes c.origins by the control count.
        ASSERT_EQ(controls.size(), c.origins.size()) << c.name;
        for (size_t i = 0; i < controls.size(); ++i) {
            // frameOfControl reports the same y-up origin the case lists.
            EXPECT_EQ(palette->frameOfControl(controls[i]).topLeft(), c.origins[i]) << c.name << " control " << i;
            // On screen, y counts down from the top.
            const QRect g = controls[i]->geometry();
            EXPECT_EQ(g.x(), int(c.origins[i].x())) << c.name;
            // Flips y-up to top-down. For the second Row control, origin y 6 in a 36-high content
            // becomes screen y 36 − 6 − its height.
            EXPECT_EQ(g.y(), int(c.contentSize.height() - c.origins[i].y() - g.height())) << c.name;
            // Every control must sit directly in the panel that makePalette created.
            EXPECT_EQ(controls[i]->parentWidget(), panel);
        }
    }
}

TEST_F(PaletteFixture, RestoringAStateMovesThePaletteButKeepsItsSize)
{
    // Two buttons in a vertical palette, so the restored frame has to fight a content size of its
    // own.
    writeBundle("<key>P</key><array>" + PaletteItem("button", "a:") + PaletteItem("button", "b:") + "</array>");
    ToolbarWindowController* palette = makePalette("P", true);
    QWidget* panel = palette->window();
    const QSize size = panel->size();
    // The frame string's first field sets x. The panel keeps the size its items gave it, whatever
    // size the string carries.
    palette->adoptNamedState({{"frame", "120:300:400:500"}, {"visible", "YES"}});
    EXPECT_EQ(panel->size(), size);
    EXPECT_EQ(panel->x(), 120);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PaletteFixture, ButtonsValidateOnEachUpdateOnly)
{
    // The false flag makes this responder answer onPlain: without validating it. The true flag
    // makes the other one validate onValidated: and count each validation.
    PaletteTestResponder plain({"onPlain:"}, false);
    PaletteTestResponder validating({"onValidated:"}, true);
    // Responders are asked in this order. onNobody: has no responder, so its button is expected to
    // end up disabled.
    chain = {&plain, &validating};
    const std::vector<QWidget*> controls = showRowPalette(
        PaletteItem("button", "onNobody:") + PaletteItem("button", "onPlain:") + PaletteItem("button", "onValidated:"));
    ASSERT_EQ(controls.size(), 3u);
    auto* nobody = qobject_cast<ToolbarButton*>(controls[0]);
    auto* plainButton = qobject_cast<ToolbarButton*>(controls[1]);
    auto* validated = qobject_cast<ToolbarButton*>(controls[2]);
    ASSERT_TRUE(nobody && plainButton && validated);

    // The validator now reports the on state for onValidated:, which the next update shows on the
    // button.
    validating.on["onValidated:"] = true;
    postUpdate();
    EXPECT_FALSE(nobody->isEnabled());
    EXPECT_TRUE(plainButton->isEnabled());
    EXPECT_TRUE(validated->isEnabled());
    // Only a validated button takes a state from the answer, so plainButton stays off.
    EXPECT_EQ(validated->state(), NSOnState);
    EXPECT_EQ(plainButton->state(), NSOffState);

    // Between updates nothing is asked again, whatever happens.
    const int asked = validating.validations;
    validating.disabled["onValidated:"] = true;
    validating.on["onValidated:"] = false;
    // The click performs the action straight away, even though the validator would now disable
    // onValidated:.
    QTest::mouseClick(plainButton, Qt::LeftButton);
    EXPECT_EQ(plain.performed["onPlain:"], 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(validating.validations, asked);
    // The disabled flag set above is not seen until an update asks again.
    EXPECT_TRUE(validated->isEnabled());
    EXPECT_EQ(validated->state(), NSOnState);

    // The next update that says nothing about the state leaves it off.
    validating.disabled.clear();
    // The validator no longer sets on, so this update turns the state off and leaves the button
    // enabled.
    postUpdate();
    EXPECT_EQ(validated->state(), NSOffState);
    EXPECT_TRUE(validated->isEnabled());

    // A disabled button's click does nothing.
    QTest::mouseClick(nobody, Qt::LeftButton);
    // Neither responder performed onNobody:, because the update left that button disabled.
    EXPECT_TRUE(plain.performed.count("onNobody:") == 0 && validating.performed.count("onNobody:") == 0);
}

// Every update cycle validates every button again; one that shows the same
// image and state as before asks for no paint, since a paint recomposes the
// whole window (OpenGL views included).
TEST_F(PaletteFixture, AnUpdateRepaintsOnlyTheButtonsItChanges)
{
    PaletteTestResponder plain({"onPlain:"}, false);
    PaletteTestResponder validating({"onValidated:"}, true);
    // Same chain as the validation test: one button with a plain responder and one with a
    // validating responder.
    chain = {&plain, &validating};
    const std::vector<QWidget*> controls =
        showRowPalette(PaletteItem("button", "onPlain:") + PaletteItem("button", "onValidated:"));
    ASSERT_EQ(controls.size(), 2u);
    // A first update is processed before counting starts, so its paints are not counted.
    postUpdate();
    QCoreApplication::processEvents();

    // Counts paint events per watched widget. Returning false lets every paint go through.
    struct PaintCount : QObject {
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints[watched];
            return false;
        }
    } count;
    for (QWidget* control : controls)
        control->installEventFilter(&count);
    // Nothing changed since the last update, so neither button may be painted.
    postUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints[controls[0]], 0);
    EXPECT_EQ(count.paints[controls[1]], 0);

    // Only the validated button changes state here. The plain one must still get no paint, and the
    // validated one at least one.
    validating.on["onValidated:"] = true;
    postUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints[controls[0]], 0);
    EXPECT_GE(count.paints[controls[1]], 1);
    // The filter is a local, so it is removed from the controls before it goes out of scope.
    for (QWidget* control : controls)
        control->removeEventFilter(&count);
}

TEST_F(PaletteFixture, DuringAModalDialogButtonsAreOffButPopupEntriesAreValidated)
{
    // Popup menu entries: onNobody: has no responder and onPlain: has one. This popup and its menu
    // are what the modal checks inspect.
    const std::string menu =
        "<key>menu</key><array><dict><key>action</key><string>onNobody:</string></dict>"
        "<dict><key>action</key><string>onPlain:</string></dict></array>";
    writeBundle("<key>P</key><array>" + PaletteItem("button", "onPlain:") +
                PaletteItem("popup", "onNobody:", 32, 32, menu) + PaletteItem("camera_list", "", 40, 22) + "</array>");
    PaletteTestResponder plain({"onPlain:"}, false);
    chain = {&plain};
    ToolbarWindowController* palette = makePalette("P", true);
    palette->showWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette->window()));
    const std::vector<QWidget*> controls = PaletteControlsInDescriptionOrder(palette);
    auto* button = qobject_cast<ToolbarButton*>(controls[0]);
    auto* popup = qobject_cast<ToolbarPopupButton*>(controls[1]);
    auto* cameras = qobject_cast<CameraList*>(controls[2]);
    ASSERT_TRUE(button && popup && cameras);
    // The camera list gets one item, which the checks below expect to leave it enabled outside a
    // modal session.
    CameraListHandler::GetInstance()->ClearAll();
    CameraListHandler::GetInstance()->AddItemToAll("Camera");
    postUpdate();
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(cameras->isEnabled());

    QWidget dialog;
    bool checked = false;
    // A zero-delay timer fires inside the modal loop that runModalForWindow starts, so the checks
    // run while the dialog is modal.
    QTimer::singleShot(0, [&] {
        postUpdate();
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(cameras->isEnabled());
        // The popup button shows its only enabled entry, enabled.
        EXPECT_TRUE(popup->isEnabled());
        EXPECT_EQ(popup->action(), "onPlain:");
        const QList<QAction*> entries = popup->popupMenu()->actions();
        EXPECT_FALSE(entries[0]->isEnabled());
        EXPECT_TRUE(entries[1]->isEnabled());
        checked = true;
        // Ends the modal loop; without it runModalForWindow would not return.
        ZVApplication::shared()->stopModalWithCode(1);
    });
    ZVApplication::shared()->runModalForWindow(&dialog);
    // Proves that the timer callback and its checks actually ran.
    EXPECT_TRUE(checked);

    // Once the modal session is over, an update enables the button and the camera list again.
    postUpdate();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(cameras->isEnabled());

    // Coming to the front disables the buttons until the next update; the
    // camera list keeps its state.
    palette->putWindowFront(nullptr, true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_TRUE(cameras->isEnabled());
    postUpdate();
    EXPECT_TRUE(button->isEnabled());
    // The handler is shared, so its camera item is removed before the next test.
    CameraListHandler::GetInstance()->ClearAll();
}

TEST_F(PaletteFixture, ButtonFromItem)
{
    // An image of known size for the image_name case to be measured by.
    QImage image(20, 24, QImage::Format_ARGB32);
    image.fill(Qt::red);
    writeBundle("");
    // Stored as Img.png in the bundle's resources, where image_name "Img" is looked up. Saving is
    // checked fatally so the cases never run without it.
    ASSERT_TRUE(image.save(QString::fromStdString(NSBundle_resourcesPath() / "Img.png")));
    struct Case {
        std::string extra;
        QSize size;
    };
    // An explicit width gives 40×32, an image gives the image's 20×24, and neither gives 32×32.
    for (const Case& c : {Case{"<key>width</key><integer>40</integer>", {40, 32}},
                          Case{"<key>image_name</key><string>Img</string>", {20, 24}}, Case{"", {32, 32}}}) {
        const PlistValue item = PlistXml_Read(
            "<plist version=\"1.0\"><dict><key>help_tag</key><string>TipA</string>" + c.extra + "</dict></plist>");
        std::unique_ptr<ToolbarButton> button(ToolbarButton::fromDictionary(&item));
        EXPECT_EQ(button->size(), c.size) << c.extra;
        // The tip is not the raw help_tag value "TipA".
        EXPECT_EQ(button->toolTip(), "Tool A");
    }
    // A title set directly becomes the tooltip while the button text stays empty.
    ToolbarButton titled;
    titled.setTitle("Shown as a tip");
    EXPECT_EQ(titled.toolTip(), "Shown as a tip");
    EXPECT_TRUE(titled.text().isEmpty());
}
