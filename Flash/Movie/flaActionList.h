#pragma once
// The actions of one frame, written as its DoAction tag.

#include <memory>
#include <vector>

class flaActionRecord;
class flaDump;

class flaActionList {
public:
    flaActionList();
    ~flaActionList();
    flaActionList(const flaActionList&) = delete;
    flaActionList& operator=(const flaActionList&) = delete;

    // The list owns the record from here on.
    void Append(flaActionRecord* record);
    size_t GetCount() const { return m_records.size(); }

    // Nothing at all for an empty list: a frame without actions has no tag.
    void WriteDoAction(flaDump& writer) const;

private:
    std::vector<std::unique_ptr<flaActionRecord>> m_records;
};
