#pragma once
// A JPEG-coded bitmap character (DefineBits, DefineBitsJPEG2, DefineBitsJPEG3).
// The data is the tag body after the character id, kept exactly as in the
// file: JPEG data that leans on the movie's JPEGTables, a complete JPEG
// stream, or the alpha offset, a JPEG stream and the zlib-coded alpha plane.

#include <cstdint>
#include <vector>

class flaDump;
class flaReader;

class flaBitmap {
public:
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetReportId() const { return m_reportId; }
    void SetReportId(int reportId) { m_reportId = reportId; }

    const uint8_t* GetData() const { return m_data.data(); }
    uint32_t GetDataLength() const { return static_cast<uint32_t>(m_data.size()); }
    void SetData(const uint8_t* data, uint32_t length);

    // Fills the record from a tag whose header has been read; false when the
    // tag is too short to hold the character id.
    bool Read(flaReader& reader);

    void WriteBits(flaDump& writer) const;
    void WriteJpeg2(flaDump& writer) const;
    void WriteJpeg3(flaDump& writer) const;

private:
    void WriteTag(flaDump& writer, uint16_t header) const;

    int m_id = -1;
    int m_reportId = 0;
    std::vector<uint8_t> m_data;
};
