#pragma once

#include "Shell/DictionaryCreation.h"

#include <QAction>
#include <QIcon>

#include <string>

// A menu item that shows its state by its own image (on, off, mixed)
// instead of a mark: the window toolbars use it for the menu form of items
// whose dictionary names it as "menuRepresentationCreator". Until a state
// image is set the item ignores every state.
class ImageStateMenuItem : public QAction, public DictionaryCreation {
public:
    explicit ImageStateMenuItem(QObject* parent = nullptr) : QAction(parent) {}
    ImageStateMenuItem(const QString& title, const std::string& action, QObject* parent = nullptr);

    // A new item built from a menu-item dictionary (null: an empty item).
    static ImageStateMenuItem* menuItemWithDictionary(const PlistValue* dictionary, QObject* parent = nullptr);
    // The dictionary's item, then state 0: the off-state image shows.
    bool initWithDictionary(const PlistValue* dictionary) override;

    void setOnStateImage(const QIcon& image);
    void setOffStateImage(const QIcon& image);
    void setMixedStateImage(const QIcon& image);
    // 1 on, 0 off, -1 mixed; any other value is taken as 0. Only the image
    // changes: no mark appears in the state column.
    void setState(int state);
    int state() const { return m_currState; }
    bool switchingAllowed() const { return m_switchingAllowed; }

    // A new item like this one, with its state and switching.
    ImageStateMenuItem* copy(QObject* parent = nullptr) const;

private:
    bool m_switchingAllowed = false;
    int m_currState = 0;
    QIcon m_onImage;
    QIcon m_offImage;
    QIcon m_mixedImage;
};
