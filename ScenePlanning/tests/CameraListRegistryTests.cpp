/*
 * Checks that the CameraListHandler registry gains a list on each CameraListImp_Create and loses
 * it on destroy. It also checks that the handler's broadcasts (clear, add, set data, select) reach
 * every registered list alike. The handler is shared with whatever else has registered lists, so
 * counts are taken relative to the size found at the start.
 */
#include "CameraList/CameraListHandler.h"
#include "CameraList/CameraListImp.h"
#include "CameraList/CameraListView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A list that only keeps what it is told.
class CameraListRegistryView : public CameraListView {
public:
    void ClearContent() override { items.clear(); }
    int AddItemNamed(const UT_String& name) override
    {
        items.push_back({name.str(), nullptr});
        // The returned index is the new item's position, so after a clear the second add answers
        // 1.
        return static_cast<int>(items.size()) - 1;
    }
    // at() throws on an index past the items, so a broadcast with a bad index fails the test
    // instead of writing out of bounds.
    void SetDataPtr(void* data, int index) override { items.at(index).second = data; }
    void* DataPtrAtIndex(int index) const override { return items.at(index).second; }
    void SelectItem(int index) override { selected = index; }
    int SelectedItemIndex() const override { return selected; }

    std::vector<std::pair<std::string, void*>> items;
    // Stays -1 until something is selected.
    int selected = -1;
};

} // namespace

TEST(CameraListRegistry, ListsComeAndGoWithTheirModels)
{
    CameraListHandler* handler = CameraListHandler::GetInstance();
    const size_t before = handler->GetLists().size();
    // With no list at all there is no index to answer but 0.
    if (before == 0) {
        EXPECT_EQ(handler->AddItemToAll("nobody"), 0);
    }

    CameraListRegistryView a, b;
    CameraListImp* first = CameraListImp_Create(&a);
    // This list is released at the end of the test by the unique_ptr rather than by
    // CameraListImp_Destroy.
    std::unique_ptr<CameraListImp> second(CameraListImp_Create(&b));
    ASSERT_EQ(handler->GetLists().size(), before + 2);
    int camera = 0;
    // Both views start empty here, so the two adds below give indices 0 and 1 in each.
    handler->ClearAll();
    handler->AddItemToAll("A");
    const int index = handler->AddItemToAll("B");
    EXPECT_EQ(index, 1);
    handler->SetDataInAll(index, &camera);
    handler->SelectInAll(index);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(b.DataPtrAtIndex(1), &camera);
    EXPECT_EQ(a.selected, 1);

    // Without a tool manager a choice only records the current list.
    CameraListImp_SelectionChanged(first);
    EXPECT_EQ(handler->GetCurrent(), first);
    CameraListImp_Destroy(first);
    EXPECT_EQ(handler->GetCurrent(), nullptr);
    EXPECT_EQ(handler->GetLists().size(), before + 1);
    // Both entry points must accept null without crashing.
    CameraListImp_Destroy(nullptr);
    CameraListImp_SelectionChanged(nullptr);
}
