/*
 * Parses screen-size keys of the form "<w>x<h>" and accelerator strings such as "t:cmd:shift". The
 * keys pick the stored layout that fits the display and give the height difference a window is
 * shifted by. The accelerators yield a key equivalent and a modifier mask. MainDisplaySize
 * supplies the display size to the one-argument overloads, falling back to 1024 by 768 without a
 * primary screen.
 */
#include "Shell/WindowStates.h"

#include "Shell/MenuFromDictionary.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <cstdlib>

namespace {

// The two sides of a "<w>x<h>" key, read as integers (0 when unreadable).
void KeySize(std::string_view key, long& width, long& height)
{
    const std::string text(key);
    const size_t x = text.find('x');
    width = std::strtol(text.substr(0, x).c_str(), nullptr, 10);
    // Without an "x" the whole key is read as the width and the height is 0.
    height = x == std::string::npos ? 0 : std::strtol(text.substr(x + 1).c_str(), nullptr, 10);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // Empty pieces are kept, so "::cmd" splits into "", "" and "cmd".
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

void MainDisplaySize(int& width, int& height)
{
    width = 1024;
    height = 768;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = screen->geometry().width();
        height = screen->geometry().height();
    }
}

std::string BestScreenSizeKey(const std::vector<std::string>& keys, int width, int height)
{
    std::string best;
    std::uint32_t bestWidth = 0;
    std::uint32_t bestHeight = 0;
    for (const std::string& key : keys) {
        long w = 0;
        long h = 0;
        KeySize(key, w, h);
        // Unsigned, so that a negative size never fits.
        const auto uw = static_cast<std::uint32_t>(w);
        const auto uh = static_cast<std::uint32_t>(h);
        // A key replaces the best only if neither side shrinks. On a 1280x1024 display the keys
        // 1024x768, 1280x800 and 1152x900 give 1280x800, because 1152x900 is narrower.
        if (uw <= static_cast<std::uint32_t>(width) && uh <= static_cast<std::uint32_t>(height) && uw >= bestWidth &&
            uh >= bestHeight) {
            best = key;
            bestWidth = uw;
            bestHeight = uh;
        }
    }
    return best.empty() ? std::string("1024x768") : best;
}

std::string BestScreenSizeKey(const std::vector<std::string>& keys)
{
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    return BestScreenSizeKey(keys, width, height);
}

int ScreenHeightOffsetForKey(std::string_view key, int height)
{
    long w = 0;
    long h = 0;
    KeySize(key, w, h);
    // A 1024x768 key on a 900-pixel display gives 132; on a 600-pixel one it gives -168.
    return static_cast<int>(height - h);
}

int ScreenHeightOffsetForKey(std::string_view key)
{
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    return ScreenHeightOffsetForKey(key, height);
}

std::string KeyEquivalentFromAccelerator(std::string_view accelerator)
{
    if (accelerator.empty())
        return {};
    // The key is everything before the first colon. "::cmd" has an empty key and is read as the
    // colon itself, and "t:cmd:shift" gives "t".
    const std::string_view key = accelerator.substr(0, accelerator.find(':'));
    return key.empty() ? std::string(":") : std::string(key);
}

unsigned ModifierMaskFromAccelerator(std::string_view accelerator)
{
    if (accelerator.empty())
        return 0;
    const std::vector<std::string_view> parts = Split(accelerator, ':');
    unsigned mask = 0;
    // The first part is the key itself, never a modifier word.
    for (size_t i = 1; i < parts.size(); ++i) {
        // In "::cmd" the empty second part matches no word, so only Command is set. Unknown words
        // are ignored the same way.
        if (parts[i] == "ctrl")
            mask |= kMenuControlKeyMask;
        else if (parts[i] == "cmd")
            mask |= kMenuCommandKeyMask;
        else if (parts[i] == "alt")
            mask |= kMenuAlternateKeyMask;
        else if (parts[i] == "shift")
            mask |= kMenuShiftKeyMask;
    }
    return mask;
}
