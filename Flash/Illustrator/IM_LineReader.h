#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Searches an Illustrator file line by line. Lines end at a carriage
// return, a line feed, or the two together, as the page description allows;
// a search may stop at a line holding the stop text.
class IM_LineReader
{
public:
    // Opens the file; tells the user when it cannot, after which every search
    // finds nothing.
    explicit IM_LineReader(const std::string& path);
    IM_LineReader(const IM_LineReader&) = delete;
    IM_LineReader& operator=(const IM_LineReader&) = delete;

    bool IsOk() const { return m_ok; }
    void SetStopText(const std::string& text) { m_stopText = text; }
    void SetStopping(bool on) { m_stopping = on; }

    // The first line from `start` on that holds the text.
    bool FindLine(const std::string& text, int64_t start);
    // As FindLine; `position` is the one behind the found line, else 0.
    bool FindPosition(const std::string& text, int64_t& position, int64_t start);
    // As FindLine; `line` is the found line, else emptied.
    bool FindText(const std::string& text, std::string& line, int64_t start);
    bool FindTextAndPosition(const std::string& text, std::string& line, int64_t start, int64_t& position);
    // The line behind the one read last (the file's first at the start);
    // false at the end of the file.
    bool NextLine(std::string& line);

    // True when the text holds exactly `count` numbers (runs of digits and
    // points that begin with a digit), read into `out`.
    static bool ReadNumbers(const std::string& text, int count, float* out);

    const std::string& GetLastLine() const { return m_lastLine; }
    int64_t GetPosition() const { return m_position; }

private:
    bool ReadLine(std::string& line);

    std::string m_stopText;
    std::ifstream m_input;
    bool m_ok = false;
    bool m_stopping = false;
    std::string m_lastLine;
    int64_t m_position = 0;
};
