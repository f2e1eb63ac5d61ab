/*
 * Renders the playback range into a blob-stream frame cache, one blob per frame keyed by frame
 * number, and reads frames back into one reusable frame image. Render loads the playback settings,
 * opens the cache at the path and empties it, resets the per-render state and runs the export.
 * BeginFrames checks memory and opens the progress window; StoreFrame converts each canvas if
 * needed, writes its blob, advances progress and asks CheckResources whether to go on. Whether the
 * cache is kept in memory decides what those checks watch: free memory, or free disk space in the
 * cache folder. Render ends by storing the settings record in its own blob.
 */
#include "Playback/MMX_VideoEngine.h"

#include "Playback/MMX_FrameImage.h"

#include "Bitmap/BM_PixelMap.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "Canvas/VS_Canvas.h"
#include "Convert/BM_Convert.h"
#include "FileManager/NSHostStatistics.h"
#include "Interface/CProgressWnd.h"
#include "Interface/MessagePanel.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Renderer.h"
#include "Progress/ProgressControllerRef.h"
#include "String/CheckedFormat.h"
#include "Text/ByteSizeText.h"
#include "Text/LocalizedText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kMMX_MiB = 1048576;
constexpr uint64_t kMMX_LowMemoryBytes = 4194304;
// What the cache's directory needs per blob, and the margin kept free.
constexpr uint64_t kMMX_DirectoryEntryBytes = 20;
constexpr uint64_t kMMX_DiskMarginBytes = 1048576;

PR_PlaybackSettings MMX_CurrentPlaybackSettings()
{
    PR_PlaybackSettings settings;
    // A missing playback preference leaves the default-constructed settings.
    if (auto* pref = dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref")))
        pref->GetSettings(&settings);
    return settings;
}

std::string MMX_SizeText(uint64_t bytes)
{
    const std::optional<UT_String> text =
        CString_byteSizeString(double(bytes), kCString_StandardByteSizeOptions, false);
    // A size that cannot be formatted shows as empty text.
    return text ? text->str() : std::string();
}

std::string MMX_Format(const char* key, const std::vector<FormatArgument>& arguments)
{
    return CheckedFormat(CString_localizedString(key).str(), arguments);
}

// Writes the low `bytes` bytes of value, least significant first: 0x0102 in two bytes becomes 02
// 01.
void MMX_PutLE(uint8_t* to, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to[i] = uint8_t(value >> (8 * i));
}

} // namespace

MMX_VideoEngine::MMX_VideoEngine() : m_cache(std::make_unique<UT_BlobStream>()) {}

MMX_VideoEngine::~MMX_VideoEngine() = default;

std::array<uint8_t, kMMX_FrameCacheSettingsSize>
MMX_VideoEngine::MakeSettingsRecord(const PR_PlaybackSettings& settings)
{
    // Zero-initialised, so unused folder bytes and the final byte stay 0.
    std::array<uint8_t, kMMX_FrameCacheSettingsSize> record{};
    // Layout: width at 0 and height at 4 (four bytes each), depth at 8 and the streaming flag at
    // 10 (two bytes each), folder from 12.
    MMX_PutLE(&record[0], uint32_t(settings.width), 4);
    MMX_PutLE(&record[4], uint32_t(settings.height), 4);
    MMX_PutLE(&record[8], settings.colourDepth, 2);
    MMX_PutLE(&record[10], settings.noDiskStreaming, 2);
    // The folder keeps its last byte a NUL however long the path.
    const size_t room = record.size() - 12 - 1;
    std::memcpy(&record[12], settings.temporaryFolder.data(), std::min(room, settings.temporaryFolder.size()));
    return record;
}

UT_String MMX_VideoEngine::CacheFolder() const
{
    return m_settings.temporaryFolder.empty() ? UT_String("/tmp") : UT_String(m_settings.temporaryFolder.c_str());
}

uint64_t MMX_VideoEngine::GetFreeMemory() { return NSHostFreeMemory(); }

uint64_t MMX_VideoEngine::GetFreeDiskSpace(const UT_String& folder)
{
    const double free = NSFileSystemFreeSize(folder.str());
    // A reported size of zero or below answers 0.
    return free > 0.0 ? uint64_t(free) : 0;
}

int32_t MMX_VideoEngine::Render(const UT_String& path, CAnimationSetObj* set, int32_t mode)
{
    m_settings = MMX_CurrentPlaybackSettings();
    m_cache = std::make_unique<UT_BlobStream>();
    m_cache->GetStream().SetMemoryMode(KeepsCacheInMemory());
    // A cache left at the path by an earlier playback must not answer for
    // frames this one does not render.
    if (m_cache->Open(path, false))
        m_cache->Reset();

    m_frameImage = std::make_unique<MMX_FrameImage>(m_settings.width, m_settings.height, m_settings.colourDepth);
    m_lowMemoryWarningPending = true;
    m_cancelled = false;
    // Stays -1 until BeginFrames records the first frame.
    m_lastStoredFrame = -1;

    SetMode(mode);
    SetFrameSize(m_settings.width, m_settings.height);
    SetFrameBackground(-1);
    SetTransparency(PR_Renderer::Instance().GetTransparency() != 0);

    const int32_t exported = Export(set);
    // Gives -2 only for a cancel through the progress window or the out-of-memory alert, and only
    // when the export did not answer 1; every other outcome, stops included, gives 0.
    const int32_t result = exported != 1 && m_cancelled ? -2 : 0;

    m_progress.reset();
    const auto record = MakeSettingsRecord(m_settings);
    // Written after the frames so the cache records the settings they were rendered with, under an
    // id GetFrameImage never reads as a frame.
    m_cache->WriteBlob(kMMX_FrameCacheSettingsBlob, record.data(), uint32_t(record.size()), 0);
    return result;
}

MMX_FrameImage* MMX_VideoEngine::GetFrameImage(int32_t frame)
{
    // The settings record is no frame, whatever its size.
    if (!m_frameImage || !m_cache->IsOpen() || frame == kMMX_FrameCacheSettingsBlob)
        return nullptr;
    // A frame never stored, or stored at another size, has a different blob length and is refused
    // rather than read short or long.
    if (m_cache->LengthOfBlob(frame) != m_frameImage->GetByteCount() || m_frameImage->GetByteCount() == 0)
        return nullptr;
    // Every success answers the same frame image, so the next call overwrites the pixels the
    // previous one handed out.
    return m_cache->ReadBlob(frame, m_frameImage->GetPixels()) ? m_frameImage.get() : nullptr;
}

void MMX_VideoEngine::ShowAvailable(const char* key, uint64_t bytes)
{
    if (m_progress)
        m_progress->SetText(UT_String(MMX_Format(key, {FormatArgument(MMX_SizeText(bytes))}).c_str()));
}

bool MMX_VideoEngine::BeginFrames(int32_t first, int32_t last)
{
    m_firstFrame = first;
    // An empty or reversed range counts as 0 frames.
    const int32_t count = std::max(last - first + 1, 0);
    const int32_t depth = m_frameImage ? m_frameImage->GetDepth() : 32;
    const uint64_t freeMiB = GetFreeMemory() / kMMX_MiB;
    // Integer MiB: 1920 × 1080 at 32 bits for 100 frames is 829,440,000 bytes, 791 MiB, checked
    // against free memory only when the cache stays in memory.
    const uint64_t neededMiB = uint64_t(GetFrameWidth()) * uint64_t(GetFrameHeight()) * uint64_t(depth / 8) *
                               uint64_t(count) / kMMX_MiB;
    if (KeepsCacheInMemory() && neededMiB > freeMiB) {
        // Any answer but the first button cancels the render, which Render reports as -2.
        if (MessagePanel_runAlert("MMX_VideoEngine_OutOfMemory", "MMX_VideoEngine_OutOfMemoryXPL", "ContinueButton",
                                  "CancelButton") != 1) {
            m_cancelled = true;
            return false;
        }
    }

    const std::string title = MMX_Format("MMX_VideoEngine_Rendering_Progress_Title",
                                         {FormatArgument(count), FormatArgument(GetFrameWidth()),
                                          FormatArgument(GetFrameHeight()), FormatArgument(depth)});
    m_progress = std::make_unique<CProgressWnd>(ProgressControllerRef_mainWindow(), UT_String(title.c_str()), false,
                                                true, CString_localizedString("StopButton"));
    m_progress->SetRange(0, count, 1);
    m_progressPosition = 0;
    if (KeepsCacheInMemory())
        ShowAvailable("MMX_VideoEngine_Memory_available", GetFreeMemory());
    else
        ShowAvailable("MMX_VideoEngine_Disk_space_available", GetFreeDiskSpace(CacheFolder()));
    m_progress->SetModal();
    m_progress->PeekAndPump();
    // StoreFrame overwrites this with each frame it stores.
    m_lastStoredFrame = first;
    return true;
}

int32_t MMX_VideoEngine::StoreFrame(int32_t frame, VS_Canvas* canvas)
{
    auto* bitmapCanvas = dynamic_cast<VS_BitmapCanvas*>(canvas);
    BM_Bitmap* bitmap = bitmapCanvas ? bitmapCanvas->GetBitmap() : nullptr;
    if (!bitmap || !m_frameImage)
        return 0;
    const void* pixels = nullptr;
    // When the bitmap already has the frame image's format, row bytes and size, its pixels are
    // written directly without conversion.
    const bool sameLayout = bitmap->GetPixelFormat() == m_frameImage->GetFormat() &&
                            bitmap->GetRowBytes() == m_frameImage->GetRowBytes() &&
                            bitmap->GetWidth() == uint32_t(m_frameImage->GetWidth()) &&
                            bitmap->GetHeight() == uint32_t(m_frameImage->GetHeight());
    if (sameLayout) {
        pixels = bitmap->GetPixels();
    } else {
        BM_Bitmap& map = m_frameImage->GetPixelMap();
        // A 16-bit image takes the RGBA16 conversion; every other depth takes ARGB32.
        const bool converted =
            m_frameImage->GetDepth() == 16
                ? BM_Convert(*BM_As<BM_PixelRgba16>(map), *bitmap)
                : BM_Convert(*BM_As<BM_PixelArgb32>(map), *bitmap);
        if (!converted)
            return 0;
        pixels = m_frameImage->GetPixels();
    }
    // Answering 0 ends the store; each blob has the frame image's byte count, which GetFrameImage
    // checks on read.
    if (!m_cache->WriteBlob(frame, pixels, uint32_t(m_frameImage->GetByteCount()), 0)) {
        std::fputs("StoreImage failed\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    m_lastStoredFrame = frame;
    // Without a progress window, only the resource check decides whether to go on.
    if (!m_progress)
        return CheckResources();
    m_progressPosition += 1;
    m_progress->SetPos(m_progressPosition);
    m_progress->PeekAndPump();
    // A pressed button ends rendering without setting m_cancelled, so Render answers 0;
    // IsCancelled below leads to -2.
    if (m_progress->IsButtonPressed())
        return 0;
    if (m_progress->IsCancelled()) {
        m_cancelled = true;
        return 0;
    }
    return CheckResources();
}

int32_t MMX_VideoEngine::CheckResources()
{
    if (KeepsCacheInMemory()) {
        const uint64_t free = GetFreeMemory();
        // The low-memory alert appears once per render: continuing clears the pending flag, which
        // Render sets again.
        if (free < kMMX_LowMemoryBytes && m_lowMemoryWarningPending) {
            if (MessagePanel_runAlert("MMX_VideoEngine_LowMemory", "MMX_VideoEngine_LowMemoryXPL", "ContinueButton",
                                      "CancelButton") != 1)
                return 0;
            m_lowMemoryWarningPending = false;
        }
        ShowAvailable("MMX_VideoEngine_Memory_available", free);
        return 1;
    }
    const UT_String folder = CacheFolder();
    const uint64_t free = GetFreeDiskSpace(folder);
    // 20 bytes per blob plus a 1 MiB margin: with 500 blobs, free space must exceed 1,058,576
    // bytes.
    const uint64_t needed = kMMX_DirectoryEntryBytes * uint64_t(m_cache->GetBlobCount()) + kMMX_DiskMarginBytes;
    if (free <= needed) {
        // Rendering stops after this alert whichever button is pressed.
        MessagePanel_runAlert("MMX_VideoEngine_OutOfDiskSpace", "MMX_VideoEngine_OutOfDiskSpaceXPL", "OKButton",
                              nullptr, nullptr, {FormatArgument(folder.str())});
        return 0;
    }
    ShowAvailable("MMX_VideoEngine_Disk_space_available", free);
    return 1;
}
