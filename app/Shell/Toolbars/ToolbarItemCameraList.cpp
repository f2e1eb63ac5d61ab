/*
 * Runs a camera list inside a window toolbar item. Its model is created when the toolbar places
 * the view and destroyed when the toolbar removes it. Each name added to the list also becomes a
 * checkable entry in the item's menu form. Choosing a menu entry selects the matching list entry
 * and tells the model.
 */
#include "Shell/Toolbars/ToolbarItemCameraList.h"

#include "CameraList/CameraListImp.h"
#include "QtToolbar.h"

#include <QMenu>

ToolbarItemCameraList::ToolbarItemCameraList(QWidget* parent) : CameraList(parent)
{
    // Unlike a palette's list it neither follows the update notification
    // nor has a model before it is placed.
    removeUpdateNotification();
    // The model made by the base constructor is destroyed at once; willBePlacedIntoToolbar makes a
    // new one.
    CameraListImp_Destroy(impRef());
    setImpRef(nullptr);
}

bool ToolbarItemCameraList::initWithDictionary(const PlistValue* dictionary)
{
    CameraList::initFromDictionary(dictionary);
    return true;
}

void ToolbarItemCameraList::validate()
{
    // A list with three cameras is enabled and an empty one is disabled; setEnabled is called only
    // when that changes.
    const bool wanted = count() > 0;
    if (wanted != isEnabled())
        setEnabled(wanted);
}

void ToolbarItemCameraList::willBePlacedIntoToolbar()
{
    if (!impRef())
        setImpRef(CameraListImp_Create(this));
    CameraList_RequestUpdate();
}

void ToolbarItemCameraList::didRemoveFromToolbar()
{
    CameraListImp_Destroy(impRef());
    setImpRef(nullptr);
}

void ToolbarItemCameraList::ClearContent()
{
    CameraList::ClearContent();
    // Clearing drops the whole menu form; the next AddItemNamed builds a new one, starting from
    // the item's label.
    if (m_parent)
        m_parent->setMenuFormRepresentation(nullptr);
}

int ToolbarItemCameraList::AddItemNamed(const UT_String& name)
{
    const int index = CameraList::AddItemNamed(name);
    if (!m_parent)
        return index;
    QAction* form = m_parent->menuFormRepresentation();
    if (!form)
        form = new QAction(m_parent->label());
    QMenu* menu = form->menu();
    if (!menu) {
        menu = new QMenu(QString());
        form->setMenu(menu);
        // The menu has no parent, so it is deleted along with the form's action.
        QObject::connect(form, &QObject::destroyed, menu, &QObject::deleteLater);
        // Entries are checked and enabled each time the menu opens, not when the list changes.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction* entry : menu->actions())
                entry->setEnabled(validateMenuItem(entry));
        });
    }
    QAction* entry = menu->addAction(QString::fromUtf8(name.c_str()));
    entry->setCheckable(true);
    QObject::connect(entry, &QAction::triggered, this, [this, entry] { onCameraListMenuItem(entry); });
    m_parent->setMenuFormRepresentation(form);
    return index;
}

void ToolbarItemCameraList::onCameraListMenuItem(QAction* item)
{
    // Entries are matched by text; a text that is no longer in the list leaves the selection
    // unchanged, but the model is still told.
    const int index = findText(item->text());
    if (index >= 0)
        setCurrentIndex(index);
    CameraListImp_SelectionChanged(impRef());
}

bool ToolbarItemCameraList::validateMenuItem(QAction* item)
{
    // The check is set first and cleared again while the list is disabled, so a disabled list
    // shows no checked entry.
    item->setChecked(currentIndex() >= 0 && item->text() == currentText());
    if (!isEnabled()) {
        item->setChecked(false);
        return false;
    }
    return true;
}
