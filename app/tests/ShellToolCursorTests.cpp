#include "TestPaths.h"
#include "support/ShellFixture.h"

#include "Shell/BundleLists.h"
#include "Shell/CursorList.h"

#include "Bundle/NSBundleRef.h"
#include "Cursors/CursorRegistry.h"
#include "QtCursors.h"

#include <QCursor>
#include <QPixmap>

namespace {

// The bundle's own cursor list, read by Qt: every cursor the drawing tools
// name has an image with its hot spot inside it, and the resize ids are the
// window system's resize shapes.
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

TEST_F(ToolCursorList, EveryToolCursorAndTheResizeCursorsAreRegistered)
{
    CursorList_load(fetchInfoArray("kivo_cursors", "KivoCursors"));
    const unsigned toolIds[] = {7005, 7006, 7007, 7008, 7009, 7011, 7012, 7014, 7015, 7016, 7018, 7019,
                                7020, 7026, 7028, 7029, 7031, 7032, 7037, 7038, 7039, 7040, 7041, 7042,
                                7043, 7044, 7045, 7046, 7047, 7048, 7049, 7050, 7051, 7052, 7053, 7054};
    for (unsigned id : toolIds) {
        NSCursorRef cursor = CursorRegistry_Find(id);
        ASSERT_NE(cursor, nullptr) << id;
        const QCursor& shape = QtCursorOf(cursor)->cursor();
        const QPixmap image = shape.pixmap();
        ASSERT_FALSE(image.isNull()) << id;
        EXPECT_GE(shape.hotSpot().x(), 0) << id;
        EXPECT_LT(shape.hotSpot().x(), image.width()) << id;
        EXPECT_LT(shape.hotSpot().y(), image.height()) << id;
    }
    const std::pair<unsigned, Qt::CursorShape> resize[] = {
        {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor}};
    for (const auto& [id, shape] : resize) {
        NSCursorRef cursor = CursorRegistry_Find(id);
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_EQ(QtCursorOf(cursor)->cursor().shape(), shape) << id;
    }
    EXPECT_EQ(CursorRegistry_Find(32512), NSCursorRef_arrowCursor());
}

} // namespace
