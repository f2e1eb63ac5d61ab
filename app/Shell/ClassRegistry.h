#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class QObject;

// Classes that resources name: the window list's "controller_name" and
// "nib_name", toolbar dictionaries and menu builders create objects by class
// name. Each such class registers a factory here under its name; the caller
// owns what create() answers.
class ClassRegistry {
public:
    using Factory = std::function<QObject*()>;

    static ClassRegistry& shared();

    // Replaces a factory of the same name.
    void add(std::string name, Factory factory);
    bool contains(std::string_view name) const;
    // A new object of the named class, or null when the name is unknown.
    QObject* create(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

// Registers T (default-constructible QObject) under `name`.
template <class T>
void ClassRegistry_add(const char* name)
{
    ClassRegistry::shared().add(name, [] { return static_cast<QObject*>(new T); });
}
