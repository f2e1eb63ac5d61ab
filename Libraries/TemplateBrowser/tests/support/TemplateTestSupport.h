#pragma once

// Template images for the library's tests: level packages, template bytes
// in each version, archives over bytes in memory.

#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using TemplateBytes = std::vector<uint8_t>;

struct TemplateByteWriter {
    TemplateBytes bytes;
    TemplateByteWriter& u8(uint8_t v) { return raw(&v, 1); }
    TemplateByteWriter& u16(uint16_t v) { return raw(&v, 2); }
    TemplateByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    TemplateByteWriter& text(const std::string& s) { return raw(s.data(), s.size()); }
    TemplateByteWriter& cstr(const std::string& s) { return raw(s.c_str(), s.size() + 1); }
    TemplateByteWriter& str(const std::string& s) { return u32(uint32_t(s.size())).text(s); }
    TemplateByteWriter& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// An archive reading (and writing) a copy of `bytes`.
std::unique_ptr<DB_Archive> TemplateArchiveOver(const TemplateBytes& bytes);
// Everything written into a memory archive so far.
TemplateBytes TemplateArchiveBytes(const DB_Archive& archive);

// One level per kind letter: v vector, b bitmap, s sound, p peg, c camera,
// m media link; each exposed for `frames` frames in one run.
struct TemplateLevels {
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    std::unique_ptr<DD_DragLevelList> levels;
};
TemplateLevels MakeTemplateLevels(const std::string& kinds, int32_t frames = 1);

// The bytes of a template written with the current writer.
TemplateBytes WriteTemplateBytes(const std::string& kinds, const std::string& copyright = "",
                                 const std::string& artist = "", int32_t frames = 1);
// A template of an older version: the texts as given (already in the
// version's encoding), the body written at that version's archive format.
// "Beta 1.1" spells its class tags as names.
TemplateBytes WriteOldTemplateBytes(const std::string& version, const std::string& copyrightBytes,
                                    const std::string& artistBytes, const std::string& kinds);

// Registers the stored classes the tests read.
void TemplateTestRegisterTypes();

// Every file and folder below `folder` by its relative path: a file's bytes,
// "<folder>" for a folder.
using TemplateDiskTree = std::map<std::string, std::string>;
TemplateDiskTree ReadDiskTree(const std::string& folder);
