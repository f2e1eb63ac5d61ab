/*
 * A write-only C stream that writes into a byte vector, made with glibc's fopencookie. The cookie
 * holds the vector, the byte limit, the optional call counters and the current position. Writes
 * copy bytes at the position and grow the vector as needed, seeks move the position within the
 * vector's size, and fclose's close callback deletes the cookie.
 */
#include "support/FlashTestStream.h"

#include <algorithm>
#include <cstring>
#include <sys/types.h>

namespace {

struct FlashTestCookie {
    std::vector<uint8_t>* sink;
    long refuseAfter;
    TestStreamCalls* calls;
    size_t position = 0;
};

ssize_t FlashTestWrite(void* c, const char* data, size_t size)
{
    auto* cookie = static_cast<FlashTestCookie*>(c);
    if (cookie->calls)
        ++cookie->calls->writes;
    size_t n = size;
    if (cookie->refuseAfter >= 0)
        n = std::min<size_t>(n, size_t(std::max(0L, cookie->refuseAfter - long(cookie->position))));
    // -1 tells stdio the write failed, which is how a full disk shows. A write of zero bytes still
    // returns 0.
    if (n == 0 && size > 0)
        return -1;
    if (cookie->sink->size() < cookie->position + n)
        cookie->sink->resize(cookie->position + n);
    std::memcpy(cookie->sink->data() + cookie->position, data, n);
    cookie->position += n;
    return ssize_t(n);
}

int FlashTestSeek(void* c, off64_t* offset, int whence)
{
    auto* cookie = static_cast<FlashTestCookie*>(c);
    if (cookie->calls)
        ++cookie->calls->seeks;
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off64_t(cookie->position) : off64_t(cookie->sink->size());
    const off64_t target = base + *offset;
    // The position is never moved past the end, so the vector never has unwritten gaps.
    if (target < 0 || target > off64_t(cookie->sink->size()))
        return -1;
    cookie->position = size_t(target);
    *offset = target;
    return 0;
}

int FlashTestClose(void* c)
{
    delete static_cast<FlashTestCookie*>(c);
    return 0;
}

} // namespace

std::FILE* OpenTestStream(std::vector<uint8_t>* sink, long refuseAfter, bool unbuffered, TestStreamCalls* calls)
{
    sink->clear();
    auto* cookie = new FlashTestCookie{sink, refuseAfter, calls};
    cookie_io_functions_t functions{nullptr, FlashTestWrite, FlashTestSeek, FlashTestClose};
    std::FILE* file = fopencookie(cookie, "wb", functions);
    if (!file) {
        delete cookie;
        return nullptr;
    }
    // Counting needs every fwrite and fseek to reach the callbacks, so buffering is turned off.
    if (unbuffered || calls)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}
