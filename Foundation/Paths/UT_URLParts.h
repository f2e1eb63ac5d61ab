#pragma once

#include <string>

// The two halves of a URL: the scheme ("file") and the location text.

class UT_URLSchemePart {
public:
    explicit UT_URLSchemePart(const char* name) : m_name(name ? name : "") {}
    virtual ~UT_URLSchemePart() = default;
    const char* GetName() const { return m_name.c_str(); }

private:
    std::string m_name;
};

class UT_URLSchemeFile : public UT_URLSchemePart {
public:
    UT_URLSchemeFile() : UT_URLSchemePart("file") {}
};

class UT_URLSpecificPart {
public:
    explicit UT_URLSpecificPart(const char* text) : m_text(text ? text : "") {}
    virtual ~UT_URLSpecificPart() = default;
    const char* GetText() const { return m_text.c_str(); }

protected:
    std::string m_text;
};
