#pragma once

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "PropertyList/PlistValue.h"
#endif

#include "CameraList/CameraListView.h"

#include <QComboBox>

#include <cstdint>

class CameraListImp;

// The list of the current scene's cameras, in a palette or a toolbar. Each
// list has an engine model registered with CameraListHandler; the
// scene-planning tool manager fills all lists alike through it and applies
// the user's choice, so every list shows the same items and selection. On
// each "ToolbarUpdateNotification" a visible list is enabled exactly when
// it has items and the application is not modal. A palette coming to the
// front leaves a camera list as it is (the "dontWantToBeDisabled" property).
class CameraList : public QComboBox, public CameraListView {
    Q_OBJECT
    // Read by the context help.
    Q_PROPERTY(int contextHelpTag READ contextHelpTag WRITE setContextHelpTag)
public:
    explicit CameraList(QWidget* parent = nullptr);
    ~CameraList() override;

    // A list from one palette item ("width", "height", "pulldown",
    // "help_tag", "context_help_tag").
    static CameraList* fromDictionary(const PlistValue* item, QWidget* parent = nullptr);
    // Sets up this list from a palette item, as fromDictionary does.
    void initFromDictionary(const PlistValue* item);

    bool pullsDown() const { return m_pullsDown; }
    void setPullsDown(bool flag) { m_pullsDown = flag; }
    int contextHelpTag() const { return m_contextHelpTag; }
    void setContextHelpTag(int tag) { m_contextHelpTag = tag; }
    CameraListImp* impRef() const { return m_imp; }

    // The update on "ToolbarUpdateNotification".
    void onUpdateCameraList();
    void installUpdateNotification();
    void removeUpdateNotification();

    // CameraListView.
    void ClearContent() override;
    int AddItemNamed(const UT_String& name) override;
    void SetDataPtr(void* data, int index) override;
    void* DataPtrAtIndex(int index) const override;
    void SelectItem(int index) override;
    int SelectedItemIndex() const override;

protected:
    // The toolbars' lists have a model only while placed in a toolbar.
    void setImpRef(CameraListImp* imp) { m_imp = imp; }

private:
    void setupInitialState();
    void onCameraList();

    CameraListImp* m_imp = nullptr;
    int m_contextHelpTag = 0;
    bool m_pullsDown = true;
    std::uint64_t m_updateObserver = 0;
};
