/*
 * Copies a palette of three solid colours and an added flavour through DB_CopyPersistentObject,
 * then compares copy and source by the bytes each writes to a memory archive in transfer mode. The
 * copy must be a plain CM_Palette that writes the same bytes and holds a different colour object
 * at each index. Renaming the copy, renaming one of its colours and removing another must leave
 * the source's bytes unchanged.
 */
#include "support/ColorTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_CopyPersistentObject.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Files/CMemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Constructed at file scope, so it exists before any test in this file runs.
const GraphicsTypesRegistered typesForPaletteCopyTests;

// The bytes an object stores: what "equal in every stored field" means.
std::vector<uint8_t> PaletteCopyStoredBytes(const CPersistentObjBase& object)
{
    auto* file = new CMemFile(1024);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    object.Write(archive);
    // The file starts empty at position 0, so the position after Write is the number of bytes
    // written, and exactly that many are copied out.
    const uint32_t length = file->GetPosition();
    std::vector<uint8_t> bytes(length);
    file->GetBytes(bytes.data(), length, 0);
    return bytes;
}

} // namespace

TEST(PaletteCopy, ThroughAMemoryArchiveEqualsItsSourceAndSharesNothing)
{
    CM_Palette source("Skin tones", "Day", nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* color = new CM_Color(UT_String::Formatted("c%d", i), CM_Color::kSolid, 100 + i, 0);
        color->AddMarker(CM_GradientData(0.0, CM_RGBA(10 * i, 20, 30, 255)));
        source.AddColor(color);
    }
    source.AddFlavour("Night");

    CM_Palette* raw = nullptr;
    DB_CopyPersistentObject(source, &raw);
    std::unique_ptr<CM_Palette> copy(raw);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(CM_Palette));
    EXPECT_EQ(PaletteCopyStoredBytes(*copy), PaletteCopyStoredBytes(source));

    ASSERT_EQ(copy->GetColorCount(), source.GetColorCount());
    for (size_t i = 0; i < copy->GetColorCount(); ++i)
        EXPECT_NE(copy->GetColors()[i], source.GetColors()[i]);
    const std::vector<uint8_t> before = PaletteCopyStoredBytes(source);
    copy->SetName("Changed");
    copy->GetColorAt(0)->SetName("changed");
    copy->RemoveColorAt(2);
    EXPECT_EQ(PaletteCopyStoredBytes(source), before);
}
