#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;

// A scene: its levels, owned. Only what composition orders ask of their
// scene stands here so far (finding a level by id); the scene's settings,
// its two orders, its stored form and its level management come with the
// scene itself.
class CDopeSheetObj {
public:
    CDopeSheetObj();
    ~CDopeSheetObj();
    CDopeSheetObj(const CDopeSheetObj&) = delete;
    CDopeSheetObj& operator=(const CDopeSheetObj&) = delete;

    // Takes the level; a null level is ignored.
    void AddLevel(AS_DopeSheetLevelObj* level);
    AS_DopeSheetLevelObj* FindLevel(int32_t levelId) const;
    int32_t GetLevelCount() const { return static_cast<int32_t>(m_levels.size()); }

private:
    std::vector<std::unique_ptr<AS_DopeSheetLevelObj>> m_levels;
};
