// Every stored class of the document model that exists comes back from an
// archive by its class id, and from a version-25 archive by its name.

#include "support/LevelTestSupport.h"

#include "Composition/AS_CompositionOrder.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// The primary template is only declared, so each class that needs more than default construction
// supplies its own specialization, and a Sample of any other type fails to link.
template <class T> std::unique_ptr<CPersistentObjBase> Sample();

template <> std::unique_ptr<CPersistentObjBase> Sample<AS_DSCompositionOrder>()
{
    auto order = std::make_unique<AS_DSCompositionOrder>();
    // The order is loaded from a fixed byte stream so the sample has stored content to round-trip,
    // not only what a new order holds.
    auto archive = ArchiveOver(ByteWriter().u32(1).u32(2001).u8(1).u32(1).u8(1).u8(0).bytes);
    order->Load(*archive);
    return order;
}

// Builds a common class from the string "Level", so the round trip carries a value that a freshly
// created object does not have.
template <class Common> std::unique_ptr<CPersistentObjBase> NamedCommon()
{
    return std::make_unique<Common>(UT_String("Level"));
}

template <> std::unique_ptr<CPersistentObjBase> Sample<AS_CommonCameraLevel>()
{
    auto camera = std::make_unique<AS_CommonCameraLevel>();
    camera->SetName("Camera");
    return camera;
}

// Class id, persistent name, a sample object and its stored body.
struct Registration {
    // Two-byte tag that WriteObject puts before the body, low byte first: id 16 is written as 0x10
    // then 0x00.
    uint16_t id;
    // Read back as the string that precedes the body in a version-25 archive.
    const char* name;
    // Called once per pass to build a new sample object.
    std::function<std::unique_ptr<CPersistentObjBase>()> make;
};

std::vector<Registration> Registrations()
{
    return {
        {5, "AS_DSCompositionOrder", Sample<AS_DSCompositionOrder>},
        {6, "AS_CommonVectorDrawingLevel", NamedCommon<AS_CommonVectorDrawingLevel>},
        {9, "AS_CommonCameraLevel", Sample<AS_CommonCameraLevel>},
        {15, "AS_CommonSoundLevel", NamedCommon<AS_CommonSoundLevel>},
        {16, "AS_CommonBitmapDrawingLevel", NamedCommon<AS_CommonBitmapDrawingLevel>},
    };
}

// Only what Save writes, without the class tag, so it can be compared with the bytes after the tag
// and with what a read-back object saves.
Bytes Body(const CPersistentObjBase& object)
{
    auto archive = NewArchive(DB_Archive::kModeFile);
    object.Save(*archive);
    return WrittenBytes(*archive);
}

TEST(RegistrationTests, EveryClassRoundTripsByIdAndByName)
{
    AnimationSet_RegisterPersistentTypes();
    // Registering a second time must not disturb the lookups that follow.
    AnimationSet_RegisterPersistentTypes();
    for (const Registration& r : Registrations()) {
        const auto original = r.make();
        const Bytes body = Body(*original);

        auto archive = NewArchive(DB_Archive::kModeFile);
        archive->WriteObject(original.get());
        const Bytes tagged = WrittenBytes(*archive);
        ASSERT_GE(tagged.size(), 2u) << r.name;
        EXPECT_EQ(tagged[0] | tagged[1] << 8, r.id) << r.name;
        EXPECT_EQ(Bytes(tagged.begin() + 2, tagged.end()), body) << r.name;

        // The same body, led by the class name instead of the id, which the reader resolves by
        // name when told the archive is version 25.
        const ByteWriter named = ByteWriter().str(r.name).raw(body.data(), body.size());
        for (const auto& [bytes, version] : {std::pair{tagged, DB_Archive::kCurrentVersion}, {named.bytes, 25}}) {
            auto reader = ArchiveOver(bytes, version, DB_Archive::kModeFile);
            std::unique_ptr<CPersistentObjBase> read(reader->ReadNewObject());
            ASSERT_TRUE(read) << r.name;
            // typeid of a dereferenced polymorphic object gives its dynamic class, so this checks
            // that the right class was created, not just a base.
            EXPECT_EQ(typeid(*read), typeid(*original)) << r.name << " version " << version;
            EXPECT_EQ(Body(*read), body) << r.name << " version " << version;
            // Nothing may be left unread, which shows the reader consumed exactly the tag or name
            // plus the body.
            EXPECT_EQ(reader->GetRemaining(), 0u) << r.name;
        }
    }
}

TEST(RegistrationTests, SoundAndMediaClassesComeBackByIdAndName)
{
    AnimationSet_RegisterPersistentTypes();
    // Ids 11, 12 and 17 are not in the round-trip table; only creation through the registry is
    // checked here.
    std::unique_ptr<CPersistentObjBase> sound(CPersistentTypeBase::FindById(11)->CreateObject());
    std::unique_ptr<CPersistentObjBase> link(CPersistentTypeBase::FindById(12)->CreateObject());
    std::unique_ptr<CPersistentObjBase> media(CPersistentTypeBase::FindById(17)->CreateObject());
    EXPECT_TRUE(dynamic_cast<AS_SoundLevel*>(sound.get()));
    EXPECT_TRUE(dynamic_cast<AS_MediaLinkLevelObj*>(link.get()));
    EXPECT_TRUE(dynamic_cast<AS_MediaObj*>(media.get()));
    EXPECT_EQ(CPersistentTypeBase::FindIdByPersistentName(UT_String("AS_SoundLevel")), 11);
    EXPECT_EQ(CPersistentTypeBase::FindIdByPersistentName(UT_String("AS_MediaObj")), 17);
    // The media link class is found by id but not by its name: the name lookup returns a value
    // that tests false.
    EXPECT_FALSE(CPersistentTypeBase::FindIdByPersistentName(UT_String("AS_MediaLinkLevelObj")));
}

TEST(RegistrationTests, CreatedSharedDataIsFresh)
{
    AnimationSet_RegisterPersistentTypes();
    // The four common classes of the round-trip table.
    for (uint16_t id : {6, 9, 15, 16}) {
        std::unique_ptr<CPersistentObjBase> made(CPersistentTypeBase::FindById(id)->CreateObject());
        auto* common = dynamic_cast<AS_CommonLevel*>(made.get());
        ASSERT_TRUE(common) << id;
        // A newly created object has an empty name, clone index -1 and share count 0, whatever
        // samples were made before.
        EXPECT_STREQ(common->GetName().c_str(), "");
        EXPECT_EQ(common->GetLastCloneIndex(), -1);
        EXPECT_EQ(common->GetShareCount(), 0);
    }
    // Id 14 belongs to no class.
    EXPECT_EQ(CPersistentTypeBase::FindById(14), nullptr);
}

} // namespace
