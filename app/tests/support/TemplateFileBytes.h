#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One level of a template the tests write: its kind, the depth word its
// descriptor stores and its exposure runs.
struct TemplateLevelSpec {
    char kind;  // v vector, s sound, p peg, c camera, b bitmap
    int32_t depth;
    std::vector<int32_t> runs;  // skip, length pairs
};

// The bytes of a template file with those levels, as the library's writer
// makes them (artist "Ada Lovelace", copyright "(c) Studio"). The drag and
// drop and the template library's stored types must be registered.
std::string TemplateFileBytes(const std::vector<TemplateLevelSpec>& specs);
