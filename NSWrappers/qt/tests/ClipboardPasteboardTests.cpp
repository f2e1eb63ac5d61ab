// The general pasteboard over the system clipboard: what the program copies
// is on the clipboard under its MIME forms, what another copy of the program
// put there reads back under the program's own type names, and plain data of
// other programs is never taken for ours.

#include "QtClipboardPasteboard.h"
#include "QtDragMimeData.h"

#include "Pasteboard/DD_GeneralPasteboard.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

const std::string kCellsType = "Zarvonix Technologies Cells";

// The bytes of the text without its terminating NUL.
DD_PasteboardBytes ClipboardPasteboardTestsBytes(const char* text)
{
    return DD_PasteboardBytes(text, text + std::strlen(text));
}

// Fulfils every promise with "promised" and counts how often it was asked.
class CountingOwner : public DD_PasteboardOwner {
public:
    void ProvideDataForType(DD_Pasteboard& pasteboard, const std::string& type) override
    {
        ++requests;
        pasteboard.SetData(ClipboardPasteboardTestsBytes("promised"), type);
    }
    int requests = 0;
};

class ClipboardPasteboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtTestApplication();
        // Cleared so that no test sees what an earlier one left on the clipboard.
        QGuiApplication::clipboard()->clear();
        // Makes the fixture's pasteboard the general one; TearDown puts the earlier one back.
        m_previous = DD_SetGeneralPasteboard(&m_pasteboard);
    }
    void TearDown() override { DD_SetGeneralPasteboard(m_previous); }

    QtClipboardPasteboard m_pasteboard;
    DD_Pasteboard* m_previous = nullptr;
};

TEST_F(ClipboardPasteboardTest, CopiedDataIsOnTheSystemClipboard)
{
    DD_Pasteboard& general = DD_GetGeneralPasteboard();
    general.DeclareTypes({kCellsType}, nullptr);
    ASSERT_TRUE(general.SetData(ClipboardPasteboardTestsBytes("cells"), kCellsType));

    const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(onClipboard, nullptr);
    // Data sits under the MIME form of the type name, and the list of types is newline-terminated.
    EXPECT_EQ(onClipboard->data(QtDragMimeType(kCellsType)), QByteArray("cells"));
    EXPECT_EQ(onClipboard->data(QLatin1String(kQtClipboardTypeListMime)),
              QByteArray::fromStdString(kCellsType + "\n"));
    EXPECT_EQ(general.Types(), std::vector<std::string>{kCellsType});
    EXPECT_EQ(general.DataForType(kCellsType), ClipboardPasteboardTestsBytes("cells"));
}

TEST_F(ClipboardPasteboardTest, PromisedDataIsAskedForOnceWhenTheClipboardIsRead)
{
    CountingOwner owner;
    m_pasteboard.DeclareTypes({kCellsType}, &owner);
    EXPECT_EQ(owner.requests, 0);
    // Reading the system clipboard is what triggers the promise.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QtDragMimeType(kCellsType)), QByteArray("promised"));
    EXPECT_EQ(m_pasteboard.DataForType(kCellsType), ClipboardPasteboardTestsBytes("promised"));
    // The pasteboard's own read is served from the data already provided, so the owner is asked
    // only once.
    EXPECT_EQ(owner.requests, 1);
}

TEST_F(ClipboardPasteboardTest, DataOfAnotherCopyOfTheProgramReadsUnderOurTypeNames)
{
    auto* foreign = new QMimeData;
    // The list ends in an empty line, which must not count as a type.
    foreign->setData(QLatin1String(kQtClipboardTypeListMime), QByteArray::fromStdString(kCellsType + "\n\n"));
    foreign->setData(QtDragMimeType(kCellsType), QByteArray("theirs"));
    QGuiApplication::clipboard()->setMimeData(foreign);

    EXPECT_EQ(m_pasteboard.Types(), std::vector<std::string>{kCellsType});
    EXPECT_EQ(m_pasteboard.DataForType(kCellsType), ClipboardPasteboardTestsBytes("theirs"));
}

TEST_F(ClipboardPasteboardTest, ForeignTextIsNotTakenForOurs)
{
    m_pasteboard.DeclareTypes({kCellsType}, nullptr);
    // Another program's copy replaces ours on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));

    const std::vector<std::string> types = m_pasteboard.Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), kCellsType), 0);
    EXPECT_FALSE(m_pasteboard.DataForType(kCellsType).has_value());
    // Our data was replaced: nothing may be written into the other program's.
    EXPECT_FALSE(m_pasteboard.SetData(ClipboardPasteboardTestsBytes("late"), kCellsType));
}

TEST_F(ClipboardPasteboardTest, AddingTypesToReplacedDataStartsNewData)
{
    m_pasteboard.DeclareTypes({kCellsType}, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    m_pasteboard.AddTypes({"Other"}, nullptr);
    // Only the new type is listed: the replaced declaration is not extended.
    EXPECT_EQ(m_pasteboard.Types(), std::vector<std::string>{"Other"});
}

} // namespace
