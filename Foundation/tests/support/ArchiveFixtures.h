#pragma once

// Small stored classes for the archive's tests and fuzzer: a shared leaf and
// a node that holds shared leaves, a back reference, tagged children and
// lists of every stored form.

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_ContainerStreams.h"
#include "Memory/UT_SharePtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FxLeaf;
class FxNode;
template <> struct DB_ClassId<FxLeaf> { static constexpr uint16_t value = 901; };
template <> struct DB_ClassId<FxNode> { static constexpr uint16_t value = 902; };

class FxLeaf : public UT_ShareBase {
public:
    FxLeaf() = default;
    FxLeaf(int32_t value, const char* name) : value(value), name(name) {}

    void Load(DB_Archive& archive) override { archive >> value >> name; }
    void Save(DB_Archive& archive) const override { archive << value << name; }

    int32_t value = 0;
    UT_String name;
};

class FxNode : public CPersistentObjBase {
public:
    void Load(DB_Archive& archive) override
    {
        archive >> label >> weight >> bytes >> leaves >> ids >> notes;
        firstLeaf = archive.ReadObjectRef();
        uint32_t count = 0;
        archive >> count;
        archive.CheckCount(count, 2);
        children.clear();
        for (uint32_t i = 0; i < count; ++i)
            children.emplace_back(archive.ReadNewObject());
    }

    void Save(DB_Archive& archive) const override
    {
        archive << label << weight << bytes << leaves << ids << notes;
        archive.WriteObjectRef(firstLeaf);
        archive << static_cast<uint32_t>(children.size());
        for (const auto& child : children)
            archive.WriteObject(child.get());
    }

    UT_String label;
    double weight = 0;
    std::string bytes;
    std::vector<UT_SharePtr<FxLeaf>> leaves;
    std::vector<int32_t> ids;
    std::map<int32_t, UT_String> notes;
    // Not owned: a leaf registered earlier in the same archive.
    const CPersistentObjBase* firstLeaf = nullptr;
    std::vector<std::unique_ptr<CPersistentObjBase>> children;
};

inline void RegisterArchiveFixtures()
{
    static const CPersistentType<FxLeaf> leaf("FxLeaf");
    static const CPersistentType<FxNode> node("FxNode");
}
