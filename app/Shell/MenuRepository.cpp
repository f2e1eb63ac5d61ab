/*
 * Indexes menu positions by slash-separated title paths, where a component may carry an explicit
 * position after a colon. A path is resolved by walking that tree from the root menu through the
 * dispatcher, one level at a time. Adding gives each new child the next free position of its
 * parent, removing drops a subtree, and all lookups share the same component parsing. The newest
 * repository is published through a file-level pointer, which its destructor clears only while the
 * pointer still points to it.
 */
#include "Shell/MenuRepository.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

MenuRepository* g_sharedRepository = nullptr;

// Splits on every slash and keeps empty pieces, so "File//Open" yields "File", "", "Open", and ""
// yields one empty piece; callers give up as soon as they meet an empty piece.
std::vector<std::string_view> PathComponents(std::string_view path)
{
    std::vector<std::string_view> components;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        components.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return components;
}

struct Component {
    std::string_view title;
    std::optional<int> index;
};

// The text after the first colon is read with strtol, so "Grid:4" gives title "Grid" and index 4,
// while "Grid:x" gives index 0; a title without a colon has no index.
Component SplitComponent(std::string_view component)
{
    const size_t colon = component.find(':');
    if (colon == std::string_view::npos)
        return {component, std::nullopt};
    const std::string indexText(component.substr(colon + 1));
    return {component.substr(0, colon), static_cast<int>(std::strtol(indexText.c_str(), nullptr, 10))};
}

} // namespace

struct MenuRepository::Node {
    int index = 0;
    int maxIndex = 0;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> children;

    Node* child(std::string_view title) const
    {
        const auto found = children.find(title);
        return found == children.end() ? nullptr : found->second.get();
    }
};

MenuRepository::MenuRepository(QObject* rootMenu, const PlistValue* description, MenuRepositoryDispatcher* dispatcher)
    : m_repository(std::make_unique<Node>()), m_root(rootMenu), m_dispatcher(dispatcher)
{
    if (description && description->AsArray()) {
        for (const PlistValue& path : *description->AsArray()) {
            if (const std::string* text = path.AsString())
                addMenuPath(*text);
        }
    }
    g_sharedRepository = this;
}

MenuRepository::~MenuRepository()
{
    if (g_sharedRepository == this)
        g_sharedRepository = nullptr;
}

MenuRepository* MenuRepository::sharedRepository()
{
    return g_sharedRepository;
}

void MenuRepository::addMenuPath(std::string_view path)
{
    Node* node = m_repository.get();
    for (std::string_view text : PathComponents(path)) {
        if (text.empty())
            return;
        const Component component = SplitComponent(text);
        if (Node* existing = node->child(component.title)) {
            node = existing;
            continue;
        }
        // A new child takes its explicit index or the parent's next free one, and maxIndex stays
        // one past the largest index seen: adding "View:3" and then "Grid" to an empty root gives
        // View 3 and Grid 4, leaving maxIndex 5.
        const int newIndex = component.index.value_or(node->maxIndex);
        if (newIndex >= node->maxIndex)
            node->maxIndex = newIndex + 1;
        // A separator "-" only reserves a position; it gets no node, so nothing can be resolved
        // through it.
        if (component.title == "-")
            return;
        auto child = std::make_unique<Node>();
        child->index = newIndex;
        Node* next = child.get();
        node->children.emplace(std::string(component.title), std::move(child));
        node = next;
    }
}

void MenuRepository::removeMenuPath(std::string_view path)
{
    Node* parent = nullptr;
    Node* node = m_repository.get();
    std::string_view lastTitle;
    for (std::string_view text : PathComponents(path)) {
        if (text.empty())
            return;
        lastTitle = SplitComponent(text).title;
        Node* child = node->child(lastTitle);
        if (!child)
            return;
        parent = node;
        node = child;
    }
    // Erasing the child frees its whole subtree; the parent's maxIndex is left as it was, so later
    // additions do not reuse that position.
    if (parent)
        parent->children.erase(parent->children.find(lastTitle));
}

QObject* MenuRepository::resolveMenuPath(std::string_view path) const
{
    QObject* current = m_root;
    const Node* node = m_repository.get();
    for (std::string_view text : PathComponents(path)) {
        if (text.empty())
            return nullptr;
        node = node->child(SplitComponent(text).title);
        if (!node || !m_dispatcher)
            return nullptr;
        // Each step asks the dispatcher for the object at the node's index inside the object found
        // one level up, starting from the root menu.
        current = m_dispatcher->menuWithIndex(node->index, current);
        if (!current)
            return nullptr;
    }
    return current;
}

const MenuRepository::Node* MenuRepository::findNode(std::string_view path) const
{
    const Node* node = m_repository.get();
    if (path.empty())
        return node;
    for (std::string_view text : PathComponents(path)) {
        if (text.empty())
            return nullptr;
        node = node->child(SplitComponent(text).title);
        if (!node)
            return nullptr;
    }
    return node;
}

std::optional<int> MenuRepository::indexOfPath(std::string_view path) const
{
    // For findNode the empty path means the root, which has no index of its own, so it is reported
    // as absent here while maxIndexOfPath accepts it.
    const Node* node = path.empty() ? nullptr : findNode(path);
    return node ? std::optional<int>(node->index) : std::nullopt;
}

std::optional<int> MenuRepository::maxIndexOfPath(std::string_view path) const
{
    const Node* node = findNode(path);
    return node ? std::optional<int>(node->maxIndex) : std::nullopt;
}
