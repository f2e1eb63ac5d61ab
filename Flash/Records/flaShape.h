#pragma once

#include "Records/flaShapeGroup.h"

#include <string>

// A shape character: a top group with its nested groups, written once as a
// DefineShape3 tag before the first frame that places it.
class flaShape : public flaShapeGroup {
public:
    flaShape() = default;

    // null clears.
    void SetName(const char* name);
    // null when none.
    const char* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetReportEntry() const { return m_reportEntry; }
    void SetReportEntry(int entry) { m_reportEntry = entry; }
    bool IsWritten() const { return m_written; }

    // The first call writes the tag, counted to the report entry; later
    // calls do nothing.
    void Write(flaDump& dump);

protected:
    uint16_t GetCharacterId() const override { return uint16_t(m_id); }

private:
    std::string m_name;
    bool m_hasName = false;
    int m_id = -1;
    bool m_written = false;
    int m_reportEntry = 0;
};
