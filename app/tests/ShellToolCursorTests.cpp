#include "TestPaths.h"
#include "support/ShellFixture.h"

#include "Shell/BundleLists.h"
#include "Shell/CursorList.h"

#include "Bundle/NSBundleRef.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "QtCursors.h"

#include <set>

#include <QCursor>
#include <QPixmap>

namespace {

// The bundle's own cursor list, read by Qt: every cursor the drawing and
// scene tools and the curve editor name has an image with its hot spot
// inside it, and the resize ids are the window system's resize shapes.
class ToolCursorList : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        NSBundle_setResourcesPath(std::filesystem::path(TestSourceDir()) / "Resources");
    }
    void TearDown() override
    {
        CursorList_unload();
        NSBundle_setResourcesPath({});
        ShellFixture::TearDown();
    }
};

// A cursor drawn from one of our images, its hot spot inside it.
void ToolCursorList_expectImageCursor(NSCursorRef cursor, const std::string& what)
{
    ASSERT_NE(cursor, nullptr) << what;
    const QCursor& shape = QtCursorOf(cursor)->cursor();
    const QPixmap image = shape.pixmap();
    ASSERT_FALSE(image.isNull()) << what;
    EXPECT_GE(shape.hotSpot().x(), 0) << what;
    EXPECT_GE(shape.hotSpot().y(), 0) << what;
    EXPECT_LT(shape.hotSpot().x(), image.width()) << what;
    EXPECT_LT(shape.hotSpot().y(), image.height()) << what;
}

TEST_F(ToolCursorList, EveryToolCursorAndTheResizeCursorsAreRegistered)
{
    CursorList_load(fetchInfoArray("kivo_cursors", "KivoCursors"));
    const unsigned toolIds[] = {7005, 7006, 7007, 7008, 7009, 7011, 7012, 7014, 7015, 7016, 7018, 7019,
                                7020, 7026, 7028, 7029, 7031, 7032, 7037, 7038, 7039, 7040, 7041, 7042,
                                7043, 7044, 7045, 7046, 7047, 7048, 7049, 7050, 7051, 7052, 7053, 7054,
                                5027, 5028, 5029, 5030, 5031, 5160};
    for (unsigned id : toolIds)
        ToolCursorList_expectImageCursor(CursorRegistry_Find(id), std::to_string(id));
    const std::pair<unsigned, Qt::CursorShape> resize[] = {
        {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor}};
    for (const auto& [id, shape] : resize) {
        NSCursorRef cursor = CursorRegistry_Find(id);
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_EQ(QtCursorOf(cursor)->cursor().shape(), shape) << id;
    }
    EXPECT_EQ(CursorRegistry_Find(32512), NSCursorRef_arrowCursor());
}

// The scene tools ask through their own functions: the move cursor, the
// window system's arrows, and an oriented resize cursor for every angle a
// handle's axis can show at.
TEST_F(ToolCursorList, EveryCursorTheSceneToolsAskForIsShipped)
{
    CursorList_load(fetchInfoArray("kivo_cursors", "KivoCursors"));
    EXPECT_EQ(SP_GetArrowCursor(), NSCursorRef_arrowCursor());
    EXPECT_NE(SP_GetSizeNSCursor(), nullptr);
    EXPECT_NE(SP_GetSizeWECursor(), nullptr);
    const std::pair<const char*, NSCursorRef (*)()> named[] = {
        {"move", SP_GetSizeAllCursor},
        {"0", SP_GetResizeCursor0},
        {"15", SP_GetResizeCursor15},
        {"30", SP_GetResizeCursor30},
        {"45", SP_GetResizeCursor45},
        {"60", SP_GetResizeCursor60},
        {"75", SP_GetResizeCursor75},
        {"90", SP_GetResizeCursor90},
        {"-15", SP_GetResizeCursorMinus15},
        {"-30", SP_GetResizeCursorMinus30},
        {"-45", SP_GetResizeCursorMinus45},
        {"-60", SP_GetResizeCursorMinus60},
        {"-75", SP_GetResizeCursorMinus75},
    };
    std::set<NSCursorRef> distinct;
    for (const auto& [name, cursor] : named) {
        ToolCursorList_expectImageCursor(cursor(), name);
        distinct.insert(cursor());
    }
    EXPECT_EQ(distinct.size(), std::size(named)) << "each direction has a cursor of its own";
    int uncovered = 0;
    double first = 0;
    for (int tenths = -900; tenths < 900; ++tenths) {
        const double degrees = tenths / 10.0;
        const NSCursorRef cursor = SP_GetResizeCursorForAngle(degrees);
        if (!cursor || !distinct.count(cursor))
            first = uncovered++ ? first : degrees;
    }
    EXPECT_EQ(uncovered, 0) << "no cursor from " << first << " degrees";
}

} // namespace
