#pragma once

#include "Shell/DictionaryCreation.h"
#include "Shell/Palettes/CameraList.h"
#include "Shell/Toolbars/ToolbarItemView.h"

class QAction;

// The camera list as a window toolbar's view. Its model exists only while
// it is placed in a toolbar; its menu form lists the cameras, the selected
// one on, and choosing an entry there chooses that camera in every list.
class ToolbarItemCameraList : public CameraList, public ToolbarItemView, public DictionaryCreation {
public:
    explicit ToolbarItemCameraList(QWidget* parent = nullptr);

    bool initWithDictionary(const PlistValue* dictionary) override;

    void setToolbarItem(QtToolbarItem* item) override { m_parent = item; }
    QtToolbarItem* toolbarItem() const override { return m_parent; }
    std::string viewAction() const override { return {}; }
    // Enabled exactly when it has entries.
    void validate() override;
    void willBePlacedIntoToolbar() override;
    void didRemoveFromToolbar() override;

    void ClearContent() override;
    int AddItemNamed(const UT_String& name) override;

    // A menu form entry was chosen.
    void onCameraListMenuItem(QAction* item);
    // On for the selected camera's entry; off, and refused, while disabled.
    bool validateMenuItem(QAction* item);

private:
    QtToolbarItem* m_parent = nullptr;
};
