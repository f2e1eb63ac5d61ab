/*
 * Reads and writes property lists in their XML form. Reading parses the text with pugixml, then
 * walks the element tree recursively into a PlistValue, checking each element's shape and throwing
 * PlistError at the first problem; the file reader adds the path to the message. Writing bypasses
 * the DOM: Writer builds the text directly, and Base64 and IsoDate handle data and dates in both
 * directions. The file writer replaces its target through a temporary file and a rename.
 */
#include "PropertyList/PlistXml.h"

#include "PropertyList/Base64.h"
#include "PropertyList/IsoDate.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deeper nesting than any real list; bounds the reader's recursion.
constexpr int kMaxDepth = 512;

// Every error in this file goes through here, so all of them are PlistError and all messages share
// one prefix.
[[noreturn]] void Fail(const std::string& message) { throw PlistError("property list: " + message); }

// Only the four white-space characters XML defines. The base64 reader differs: it also skips form
// feeds and vertical tabs.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsXmlSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsXmlSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// ---- reading ---------------------------------------------------------------

// The text of a leaf element; child elements are not allowed in it.
std::string LeafText(const pugi::xml_node& node)
{
    // Text and CDATA pieces are joined, so a<![CDATA[b]]>c reads as "abc"; child nodes of other
    // kinds are ignored.
    std::string text;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            Fail(std::string("unexpected <") + child.name() + "> inside <" + node.name() + ">");
    }
    return text;
}

// Only elements (and blank text between them) may sit in a container.
void CheckContainerText(const pugi::xml_node& node)
{
    // Any node that is neither text nor CDATA passes. Blank text here is the indentation between
    // elements.
    if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !IsBlank(node.value()))
        Fail(std::string("unexpected text in <") + node.parent().name() + ">");
}

std::int64_t ParseInteger(std::string_view text)
{
    // Accepts surrounding white space, one sign and a 0x prefix for hexadecimal, so " -0x10 "
    // gives -16.
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // Two characters are too few for a prefix: "0x" alone stays decimal and fails below, since
    // only its "0" is read.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // The magnitude is read as unsigned, so a second sign, an empty text and trailing characters
    // all fail here.
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
        Fail("bad integer \"" + std::string(text) + "\"");
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
    // A negative value may reach one more than INT64_MAX. "-9223372036854775808" has magnitude
    // 2^63 and is returned as INT64_MIN directly, because negating it as a signed value would
    // overflow.
    if (ec == std::errc::result_out_of_range || magnitude > kMaxPositive + (negative ? 1 : 0))
        Fail("integer out of range \"" + std::string(text) + "\"");
    if (negative)
        return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

double ParseReal(std::string_view text)
{
    std::string_view s = Trim(text);
    // The sign is removed here because from_chars refuses a leading '+'. The check on s.front()
    // below then refuses a second sign, as in "+-1".
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value beyond the range of a double is still a number: keep the
    // infinity or zero it rounds to, as strtod does.
    if (ec == std::errc::result_out_of_range)
        value = std::fabs(std::strtod(std::string(s).c_str(), nullptr));
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size() || s.front() == '-')
        Fail("bad real \"" + std::string(text) + "\"");
    return negative ? -value : value;
}

PlistValue ReadValue(const pugi::xml_node& node, int depth);

PlistValue ReadDictionary(const pugi::xml_node& node, int depth)
{
    PlistValue::Dictionary dict;
    pugi::xml_node child = node.first_child();
    // Returns the next element at or after n, or a null node at the end, and fails on any
    // non-blank text it passes over.
    auto nextElement = [](pugi::xml_node n) {
        for (; n && n.type() != pugi::node_element; n = n.next_sibling())
            CheckContainerText(n);
        return n;
    };
    for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
        if (std::strcmp(child.name(), "key") != 0)
            Fail(std::string("expected <key> in <dict>, found <") + child.name() + ">");
        std::string key = LeafText(child);
        // The value is simply the next element. In <key>a</key><key>b</key>, the second key is
        // taken as a's value, and ReadValue then refuses it as an unknown tag.
        const pugi::xml_node value = nextElement(child.next_sibling());
        if (!value)
            Fail("key \"" + key + "\" has no value");
        // A repeated key keeps its last value, as setting it again would.
        dict.insert_or_assign(std::move(key), ReadValue(value, depth + 1));
        // Resumes after the value, so the loop expects a key again.
        child = value;
    }
    return dict;
}

PlistValue ReadArray(const pugi::xml_node& node, int depth)
{
    PlistValue::Array array;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            array.push_back(ReadValue(child, depth + 1));
        else
            CheckContainerText(child);
    }
    return array;
}

PlistValue ReadValue(const pugi::xml_node& node, int depth)
{
    // Checked before dispatch. The top value enters at depth 1, so at most kMaxDepth levels are
    // read, and deeper input fails instead of recursing further.
    if (depth > kMaxDepth)
        Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    const std::string_view name = node.name();
    if (name == "dict")
        return ReadDictionary(node, depth);
    if (name == "array")
        return ReadArray(node, depth);
    // String text is kept exactly, white space included; integers, reals and dates are trimmed
    // first.
    if (name == "string")
        return LeafText(node);
    if (name == "integer")
        return ParseInteger(LeafText(node));
    if (name == "real")
        return ParseReal(LeafText(node));
    // A boolean is only its tag: <true/> and <true></true> read the same, and any text inside
    // fails.
    if (name == "true" || name == "false") {
        if (!IsBlank(LeafText(node)))
            Fail("<" + std::string(name) + "> holds text");
        return name == "true";
    }
    if (name == "data") {
        std::optional<PlistValue::Data> bytes = Base64_Decode(LeafText(node));
        if (!bytes)
            Fail("bad base64 in <data>");
        return std::move(*bytes);
    }
    if (name == "date") {
        const std::string text = LeafText(node);
        const std::optional<PlistDate> date = IsoDate_Parse(Trim(text));
        if (!date)
            Fail("bad date \"" + text + "\"");
        return *date;
    }
    Fail("unknown tag <" + std::string(name) + ">");
}

PlistValue ReadDocument(const pugi::xml_document& doc)
{
    pugi::xml_node root;
    for (const pugi::xml_node child : doc.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (root)
            Fail("more than one root element");
        root = child;
    }
    if (!root)
        Fail("no root element");
    if (std::strcmp(root.name(), "plist") != 0)
        Fail(std::string("root element is <") + root.name() + ">, not <plist>");
    pugi::xml_node value;
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) {
            CheckContainerText(child);
            continue;
        }
        if (value)
            Fail("<plist> holds more than one value");
        value = child;
    }
    if (!value)
        Fail("<plist> holds no value");
    return ReadValue(value, 1);
}

// Keeps blank text that is an element's only content, so that a string of
// spaces survives; entities, CDATA and line ends are read as XML says.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void CheckParse(const pugi::xml_parse_result& result)
{
    // Reports pugixml's description and the byte offset where parsing stopped.
    if (!result)
        Fail(std::string("malformed XML (") + result.description() + " at offset " +
             std::to_string(result.offset) + ")");
}

// ---- writing ---------------------------------------------------------------
// Written by hand rather than through the DOM: pugixml leaves carriage
// returns bare, and they would come back as line feeds.

void CheckText(const std::string& text, const char* what)
{
    // XML 1.0 cannot carry NUL at all, not even as a character reference.
    if (text.find('\0') != std::string::npos)
        Fail(std::string(what) + " holds a NUL character, which XML cannot carry");
}

// XML text with the characters that would not read back as themselves
// escaped: markup, and carriage returns, which readers turn into line feeds.
// Other control characters have no XML form; they are written as character
// references, which this reader (though not every reader) accepts.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // A carriage return becomes "&#13;". Tab and line feed pass as they are, and bytes of
            // 0x80 and above, such as UTF-8 sequences, pass unchanged through the unsigned
            // comparison.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                out += "&#";
                out += std::to_string(static_cast<int>(c));
                out += ';';
            } else {
                out += c;
            }
        }
    }
}

std::string FormatReal(double value)
{
    // These names read back through ParseReal: the '+' is removed first, and from_chars accepts
    // "nan" and "infinity".
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    // The shortest text that reads back as the same double: 0.1 stays "0.1".
    char buffer[64];
    // Without a format argument, to_chars gives the shortest round-trip form, which may use an
    // exponent, as in "1e+20"; 64 characters is more than it needs.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Builds the XML in out as it recurses, with one tab of indent per level and each element on its
// own line. Empty containers are written self-closing, and keys come out in the map's sorted
// order.
class Writer {
public:
    std::string out;

    void Value(const PlistValue& value, int depth)
    {
        switch (value.GetKind()) {
        case PlistValue::Kind::Dictionary: {
            const PlistValue::Dictionary& dict = *value.AsDictionary();
            if (dict.empty()) {
                Line(depth, "<dict/>");
                break;
            }
            Line(depth, "<dict>");
            for (const auto& [key, item] : dict) {
                CheckText(key, "a key");
                Leaf(depth + 1, "key", key, true);
                Value(item, depth + 1);
            }
            Line(depth, "</dict>");
            break;
        }
        case PlistValue::Kind::Array: {
            const PlistValue::Array& array = *value.AsArray();
            if (array.empty()) {
                Line(depth, "<array/>");
                break;
            }
            Line(depth, "<array>");
            for (const PlistValue& item : array)
                Value(item, depth + 1);
            Line(depth, "</array>");
            break;
        }
        case PlistValue::Kind::String:
            CheckText(*value.AsString(), "a string");
            Leaf(depth, "string", *value.AsString(), true);
            break;
        case PlistValue::Kind::Integer:
            Leaf(depth, "integer", std::to_string(*value.AsInteger()), false);
            break;
        case PlistValue::Kind::Real:
            Leaf(depth, "real", FormatReal(*value.AsReal()), false);
            break;
        case PlistValue::Kind::Boolean:
            Line(depth, *value.AsBoolean() ? "<true/>" : "<false/>");
            break;
        case PlistValue::Kind::Data: {
            const PlistValue::Data& bytes = *value.AsData();
            // A line length of 0 keeps all the base64 on the element's one line.
            Leaf(depth, "data", Base64_Encode(bytes.data(), bytes.size()), false);
            break;
        }
        case PlistValue::Kind::Date: {
            const std::optional<std::string> text = IsoDate_Format(*value.AsDate());
            // A date outside those years has no text in the four-digit form, so writing stops with
            // an error rather than dropping the value.
            if (!text)
                Fail("date outside the years 0000-9999");
            Leaf(depth, "date", *text, false);
            break;
        }
        }
    }

private:
    void Indent(int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

    void Line(int depth, const char* text)
    {
        Indent(depth);
        out += text;
        out += '\n';
    }

    void Leaf(int depth, const char* tag, const std::string& text, bool escape)
    {
        Indent(depth);
        out += '<';
        out += tag;
        out += '>';
        // Only keys and strings are escaped; integers, reals, base64 and dates are made of
        // characters that need no escaping.
        if (escape)
            AppendEscaped(out, text);
        else
            out += text;
        out += "</";
        out += tag;
        out += ">\n";
    }
};

[[noreturn]] void FailErrno(const std::string& what, const std::filesystem::path& path)
{
    // Must run while errno still holds the failure; callers that close or unlink first restore
    // errno before calling it.
    Fail(what + " " + path.string() + ": " + std::strerror(errno));
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero count counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

PlistValue PlistXml_Read(std::string_view xml)
{
    pugi::xml_document doc;
    CheckParse(doc.load_buffer(xml.data(), xml.size(), kParseOptions));
    return ReadDocument(doc);
}

PlistValue PlistXml_ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot open " + path.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        Fail("cannot read " + path.string());
    try {
        return PlistXml_Read(buffer.str());
    } catch (const PlistError& e) {
        throw PlistError(std::string(e.what()) + " in " + path.string());
    }
}

std::string PlistXml_Write(const PlistValue& value)
{
    Writer writer;
    // Every written list starts with this header. The value follows at depth 0, so the top element
    // is not indented.
    writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n";
    writer.Value(value, 0);
    writer.out += "</plist>\n";
    return writer.out;
}

void PlistXml_WriteFile(const std::filesystem::path& path, const PlistValue& value)
{
    const std::string text = PlistXml_Write(value);
    // The temporary file goes in the target's own folder, so the rename stays on one file system
    // and replaces the target in one step: readers see either the old file or the new one, never
    // part of it.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        FailErrno("cannot create a temporary file beside", path);
    struct stat old{};
    // An existing file's permission bits carry over to the replacement; a new file keeps the mode
    // mkstemp created it with.
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    // Syncing before the rename puts the contents on disk before the name points at them.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        // errno is saved across close and unlink, which may change it, so the message reports the
        // write failure.
        const int saved = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = saved;
        FailErrno("cannot write", path);
    }
    // A failed close can also report a lost write, so it is checked the same way as the rename.
    if (::close(fd) != 0 || ::rename(pattern.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(pattern.c_str());
        errno = saved;
        FailErrno("cannot replace", path);
    }
    // Makes the rename itself durable; a failure here loses nothing written.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
