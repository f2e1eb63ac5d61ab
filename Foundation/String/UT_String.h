#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>

// Text encodings understood by the byte-buffer constructor; any other value
// yields the empty string.
enum UT_TextEncoding : int {
    kUT_TextEncodingMacRoman = 0,
    kUT_TextEncodingUTF8 = 0x08000100,
};

// The engine's value string. Copies share one text buffer until one side
// changes it. Lengths and offsets count bytes of the UTF-8 text; SetAt and
// Find on a UTF-16 text count UTF-16 code units. Text that is not valid in
// its encoding converts to nothing: a construction yields the empty string,
// an append adds nothing. Formats follow String/TextFormat.h (%@ takes a
// const UT_String*).
class UT_String {
public:
    UT_String();
    UT_String(const UT_String& other) = default;
    UT_String(UT_String&& other) noexcept;
    UT_String(char c, int count);
    UT_String(const char* bytes, int count);
    UT_String(const char* bytes, int count, UT_TextEncoding encoding);
    UT_String(const char* text);
    UT_String(const unsigned char* text);
    UT_String(const signed char* text);
    explicit UT_String(std::string_view text);
    explicit UT_String(const std::u16string& text);
    ~UT_String() = default;

    // The text of `key` in the named string table of the bundle (null: the
    // default table); a missing key yields the key itself.
    static UT_String Localized(const char* key, const char* table = nullptr);

    UT_String& operator=(const UT_String& other);
    UT_String& operator=(UT_String&& other) noexcept;
    UT_String& operator=(const char* text);
    UT_String& operator=(const std::u16string& text);
    void Empty();

    const char* c_str() const;
    operator const char*() const { return c_str(); }
    const std::string& str() const { return *m_text; }
    std::u16string ToUTF16() const;
    int GetLength() const;
    bool IsEmpty() const { return m_text->empty(); }
    // Path in the file system's representation; "" for an empty string.
    const char* GetFileSystemRepresentation() const;

    // Replaces the UTF-16 unit at the index (the whole character when it is
    // half of a surrogate pair) by an ASCII character; an index out of range,
    // a NUL or a non-ASCII byte changes nothing.
    void SetAt(int utf16Index, char c);
    void MakeUpper();
    void MakeLower();

    UT_String& operator+=(const UT_String& other);
    UT_String& operator+=(char c);
    UT_String& operator+=(const char* text);
    UT_String& operator+=(const unsigned char* text);
    UT_String& operator+=(const std::u16string& text);

    void Format(const char* format, ...);
    void FormatV(const UT_String& format, va_list args);
    void FormatLocalized(const char* key, ...);
    void FormatLocalizedV(const char* key, va_list args);

    static UT_String Formatted(const char* format, ...);
    static UT_String Formatted(const UT_String* format, ...);
    static UT_String FormattedV(const UT_String& format, va_list args);
    static UT_String LocalizedFormatted(const char* key, ...);

    // A cut inside a multi-byte character drops that character's bytes.
    UT_String Mid(int offset) const;
    UT_String Mid(int offset, int count) const;
    UT_String Right(int count) const;

    bool IsAbsolutePath() const;
    UT_String GetLastPathComponent() const;
    UT_String GetParentPath() const;
    UT_String AppendingPathComponent(const UT_String& component) const;
    UT_String GetPathExtension() const;
    UT_String DeletingPathExtension() const;
    UT_String AppendingPathExtension(const UT_String& extension) const;
    UT_String AbbreviatingTildeInPath() const;
    UT_String ExpandingTildeInPath() const;
    UT_String StandardizingPath() const;
    UT_String ResolvingSymlinksInPath() const;

    int Find(char c) const;
    int Find(const char* text) const;
    // UTF-16 position of the first occurrence; -1 when none or text is empty.
    int Find(const std::u16string& text) const;
    int ReverseFind(char c) const;

    int Compare(const char* text) const;
    int Compare(const UT_String& other) const;
    int Compare(const std::u16string& text) const;
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const UT_String& other) const;
    int CompareNoCase(const std::u16string& text) const;

    // Number of holders of the shared text (for tests of copy-on-write).
    long ShareCount() const { return m_text.use_count(); }

private:
    void PrepareForWrite();
    // Appends after a UTF-8 check; invalid bytes append nothing.
    void AppendBytes(std::string_view bytes);
    void AssignValid(std::string text);

    std::shared_ptr<std::string> m_text;
};

UT_String operator+(const UT_String& a, const UT_String& b);
UT_String operator+(const UT_String& a, char c);
UT_String operator+(const UT_String& a, const char* b);
UT_String operator+(const UT_String& a, const unsigned char* b);
UT_String operator+(const UT_String& a, const std::u16string& b);

inline bool operator==(const UT_String& a, const UT_String& b) { return a.Compare(b) == 0; }
inline bool operator!=(const UT_String& a, const UT_String& b) { return a.Compare(b) != 0; }
inline bool operator<(const UT_String& a, const UT_String& b) { return a.Compare(b) < 0; }
inline bool operator>(const UT_String& a, const UT_String& b) { return a.Compare(b) > 0; }
inline bool operator<=(const UT_String& a, const UT_String& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const UT_String& a, const UT_String& b) { return a.Compare(b) >= 0; }

inline bool operator==(const UT_String& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator!=(const UT_String& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator<(const UT_String& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator>(const UT_String& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator<=(const UT_String& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator>=(const UT_String& a, const char* b) { return a.Compare(b) >= 0; }

inline bool operator==(const char* a, const UT_String& b) { return -b.Compare(a) == 0; }
inline bool operator!=(const char* a, const UT_String& b) { return -b.Compare(a) != 0; }
inline bool operator<(const char* a, const UT_String& b) { return -b.Compare(a) < 0; }
inline bool operator>(const char* a, const UT_String& b) { return -b.Compare(a) > 0; }
inline bool operator<=(const char* a, const UT_String& b) { return -b.Compare(a) <= 0; }
inline bool operator>=(const char* a, const UT_String& b) { return -b.Compare(a) >= 0; }

inline bool operator==(const UT_String& a, const std::u16string& b) { return a.Compare(b) == 0; }
inline bool operator!=(const UT_String& a, const std::u16string& b) { return a.Compare(b) != 0; }
inline bool operator<(const UT_String& a, const std::u16string& b) { return a.Compare(b) < 0; }
inline bool operator>(const UT_String& a, const std::u16string& b) { return a.Compare(b) > 0; }
inline bool operator<=(const UT_String& a, const std::u16string& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const UT_String& a, const std::u16string& b) { return a.Compare(b) >= 0; }

inline bool operator==(const std::u16string& a, const UT_String& b) { return -b.Compare(a) == 0; }
inline bool operator!=(const std::u16string& a, const UT_String& b) { return -b.Compare(a) != 0; }
inline bool operator<(const std::u16string& a, const UT_String& b) { return -b.Compare(a) < 0; }
inline bool operator>(const std::u16string& a, const UT_String& b) { return -b.Compare(a) > 0; }
inline bool operator<=(const std::u16string& a, const UT_String& b) { return -b.Compare(a) <= 0; }
inline bool operator>=(const std::u16string& a, const UT_String& b) { return -b.Compare(a) >= 0; }

// Lets UT_String key std::unordered_map.
template <> struct std::hash<UT_String> {
    size_t operator()(const UT_String& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
