/*
 * Writes a shape's tag at most once, setting the dump's report id to its entry only while writing.
 */
#include "Records/flaShape.h"

#include "Records/flaDump.h"

void flaShape::SetName(const char* name)
{
    m_hasName = name != nullptr;
    m_name = name ? name : "";
}

void flaShape::Write(flaDump& dump)
{
    if (m_written)
        return;
    dump.SetReportId(m_reportEntry);
    flaShapeGroup::Write(dump, true);
    dump.SetReportId(0);
    m_written = true;
}
