#pragma once

// The formats of the export dialog in menu order, each title with the
// factory of its exporter: Flash movie, iMovie project, QuickTime movie,
// then, when the component table has more, a separator and one entry per
// further component, sorted movie before video before sound.

#include "Export/Exporter.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ExporterRegistry {
public:
    using Factory = std::function<std::unique_ptr<Exporter>()>;

    // Empties the registry and lists the standard formats again.
    void reload();
    void clear();
    void add(const std::string& title, Factory factory);
    void addSeparator() { m_names.push_back(std::nullopt); }

    // Titles; none for a separator.
    const std::vector<std::optional<std::string>>& names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    // Null when no factory is registered under the title.
    const Factory* factoryForName(const std::string& title) const;
    // The title at `index` (none for a separator or past the end) and
    // whether it may be chosen: a registered title, the iMovie project only
    // while a DV exporter exists.
    std::optional<std::string> nameAt(int index, bool* valid) const;

    static bool dvExporterExists();

private:
    std::vector<std::optional<std::string>> m_names;
    std::vector<std::pair<std::string, Factory>> m_factories;
};

// Orders two component titles by the class of their prefix (none, then
// movie, video, sound: the prefixes in that order), then by the rest,
// ignoring case. Negative, zero or positive.
int CompareExporterNames(const std::string& a, const std::string& b, const std::array<std::string, 3>& prefixes);
