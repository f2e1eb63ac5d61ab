/*
 * Keeps one process-wide map from class names to factories, reached through shared(). create()
 * looks a name up and calls its factory to get a new object.
 */
#include "Shell/ClassRegistry.h"

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(std::string name, Factory factory)
{
    m_factories[std::move(name)] = std::move(factory);
}

bool ClassRegistry::contains(std::string_view name) const
{
    return m_factories.find(name) != m_factories.end();
}

QObject* ClassRegistry::create(std::string_view name) const
{
    const auto found = m_factories.find(name);
    // An unknown name calls nothing and answers null.
    return found == m_factories.end() ? nullptr : found->second();
}
