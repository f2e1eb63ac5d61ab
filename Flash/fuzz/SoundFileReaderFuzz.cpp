#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "Movie/flaSound.h"

// A sound file of any content (a WAV, AIFF or MP3 file from anywhere, or
// something else under such a name): it is read or refused, and what is read
// holds no more than the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("sound", 0);
    if (fd < 0)
        return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    flaSound sound(path.c_str());
    if (sound.LoadFile() && sound.GetDataLength() > written)
        __builtin_trap();
    close(fd);
    return 0;
}
