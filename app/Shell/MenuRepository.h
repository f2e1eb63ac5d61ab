#pragma once

#include "PropertyList/PlistValue.h"

#include <memory>
#include <string>
#include <string_view>

class QObject;

// Finds the object at a coded position within a root (a menu or a menu item).
class MenuRepositoryDispatcher {
public:
    virtual ~MenuRepositoryDispatcher() = default;
    virtual QObject* menuWithIndex(int index, QObject* root) = 0;
};

// An index of the menu bar by paths of titles ("File/Open", "View:3/Grid:4"),
// so that command definitions can name a menu item instead of holding it.
// It records positions only; the dispatcher finds the object at each one.
class MenuRepository {
public:
    // Adds every string of `description` when it is an array. The newest
    // repository becomes the shared one until it is destroyed.
    MenuRepository(QObject* rootMenu, const PlistValue* description, MenuRepositoryDispatcher* dispatcher);
    ~MenuRepository();
    MenuRepository(const MenuRepository&) = delete;
    MenuRepository& operator=(const MenuRepository&) = delete;

    static MenuRepository* sharedRepository();

    void addMenuPath(std::string_view path);
    void removeMenuPath(std::string_view path);
    // The object the path names, or null when a step fails.
    QObject* resolveMenuPath(std::string_view path) const;

    // The recorded index of the path's last node (tests), empty when absent.
    std::optional<int> indexOfPath(std::string_view path) const;
    // The next free index among the children of the path's node ("" = root).
    std::optional<int> maxIndexOfPath(std::string_view path) const;

private:
    struct Node;
    const Node* findNode(std::string_view path) const;

    std::unique_ptr<Node> m_repository;
    QObject* m_root;
    MenuRepositoryDispatcher* m_dispatcher;
};
