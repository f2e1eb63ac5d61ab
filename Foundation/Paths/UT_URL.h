#pragma once

#include "Paths/UT_Path.h"
#include "Paths/UT_URLParts.h"

#include <cstddef>
#include <memory>

// A URL: a scheme part and a location part, both owned (either may be
// missing).
class UT_URL {
public:
    UT_URL() = default;
    virtual ~UT_URL() = default;
    UT_URL(const UT_URL&) = delete;
    UT_URL& operator=(const UT_URL&) = delete;

    const UT_URLSchemePart* GetSchemePart() const { return m_scheme.get(); }
    const UT_URLSpecificPart* GetSpecificPart() const { return m_specific.get(); }

    // Scheme name + "://" + location text; false (and a truncated text)
    // only when `out` is too small.
    bool GetText(char* out, std::size_t outSize) const;
    template <std::size_t N> bool GetText(char (&out)[N]) const { return GetText(out, N); }

protected:
    // Declared in this order so that the location part goes first.
    std::unique_ptr<UT_URLSchemePart> m_scheme;
    std::unique_ptr<UT_URLSpecificPart> m_specific;
};

// A "file" URL whose location is a parsed path.
class UT_FileLocator : public UT_URL {
public:
    // "file:///a/b" and "/a/b" both locate /a/b.
    explicit UT_FileLocator(const char* text);
    // The location as a path, null when it is not one.
    const UT_Path* GetPath() const;
};
