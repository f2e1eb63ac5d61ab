#pragma once
// A zlib-coded bitmap character (DefineBitsLossless, DefineBitsLossless2):
// colour-mapped (format 3), 15-bit (4) or 32-bit (5) pixels, the colour table
// and the pixels compressed together as they are stored in the file.

#include <cstdint>
#include <vector>

class flaDump;
class flaReader;

class flaLosslessBitmap {
public:
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetReportId() const { return m_reportId; }
    void SetReportId(int reportId) { m_reportId = reportId; }

    int GetFormat() const { return m_format; }
    void SetFormat(int format) { m_format = format; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetSize(int width, int height);
    // Entries of the colour table of a colour-mapped bitmap (1 to 256).
    int GetColorCount() const { return m_colorCount; }
    void SetColorCount(int count) { m_colorCount = count; }

    const uint8_t* GetData() const { return m_data.data(); }
    uint32_t GetDataLength() const { return static_cast<uint32_t>(m_data.size()); }
    void SetData(const uint8_t* data, uint32_t length);

    // False when the tag is too short for its fixed fields.
    bool Read(flaReader& reader);

    void WriteLossless(flaDump& writer) const;
    void WriteLossless2(flaDump& writer) const;

private:
    void WriteTag(flaDump& writer, uint16_t header) const;

    int m_id = -1;
    int m_reportId = 0;
    int m_format = 3;
    int m_width = 0;
    int m_height = 0;
    int m_colorCount = 1;
    std::vector<uint8_t> m_data;
};
