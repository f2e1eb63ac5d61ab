#pragma once
// A movie clip inside a movie: a character with a timeline of its own. Its
// frames are its own, its dictionary is its parent's: every lookup of a
// shape, sprite or sound by id goes to the parent, and what it cannot bring
// along is recorded in the parent.

#include "Movie/flaMovie.h"

class flaSprite : public flaMovie {
public:
    // Shares the parent's reader and writer; the parent is not owned.
    explicit flaSprite(flaMovie* parent);
    ~flaSprite() override;

    flaShape* FindShape(int id) const override;
    flaSprite* FindSprite(int id) const override;
    flaSound* FindSound(int id) const override;
    const std::vector<int>& GetUnsupportedFeatures() const override;
    void AddUnsupportedFeature(int code) override;

    // -1 until the parent adds the sprite or a file gives it.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetReportEntry() const { return m_reportEntry; }
    void SetReportEntry(int entry) { m_reportEntry = entry; }
    // The frame count the DefineSprite tag stated.
    int GetFrameCountRead() const { return m_frameCountRead; }
    bool IsWritten() const { return m_written; }
    flaMovie* GetParent() const { return m_parent; }

    // Writes, once, everything the sprite's frames use and then its
    // DefineSprite tag; later calls write nothing.
    void Write(flaDump& writer);
    // Reads the body of a DefineSprite tag whose header the reader has just
    // read, up to the tag's end. False when the body is too short for its
    // id and frame count, or when the parent's progress stopped it.
    bool Read(flaReader& reader);

private:
    int m_id = -1;
    int m_frameCountRead = 0;
    bool m_written = false;
    flaMovie* m_parent;
    int m_reportEntry = 0;
};
