/*
 * Imports a movie's sounds as elements of sound levels in a scene. ProcessFrame is called for each
 * frame. It imports a streamed sound at the first frame of each run of consecutive blocks, and
 * hands each start-sound record to StartEventSound. FreeSoundLevel reuses the first level this
 * importer made whose sounds end before the frame, and otherwise creates one as long as the movie.
 * SoundFileFor writes each event sound once into a private temporary folder and reuses that path
 * afterwards; each stream run gets its own file. The destructor deletes the written files, then
 * the folder.
 */
#include "MovieImport/FL_SoundImporter.h"

#include "MovieImport/FL_WriteSoundFile.h"

#include "Cells/AS_DopeSheetCellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Interface/MessagePanel.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundDescription.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Scene/CDopeSheetObj.h"
#include "SoundCommands/DC_ImportSoundCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// In and out points count samples at 44.1 kHz whatever the sound's rate.
constexpr double kPointRate = 44100.0;

// A folder only this import writes into, in the user's temporary folder.
std::string FL_MakeImportFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX in place. TMPDIR is used when set and non-empty,
    // otherwise /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quenlo-flash-sounds-XXXXXX";
    // On failure the folder stays empty, and SoundFileFor then alerts instead of writing.
    if (!::mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

// A file name of the sound's own: the movie's name without the folder
// separator.
std::string FL_FileBase(const std::string& name)
{
    std::string base = name.empty() ? std::string("sound") : name;
    for (char& c : base)
        if (c == '/')
            c = '_';
    return base;
}

} // namespace

FL_SoundImporter::FL_SoundImporter(CDopeSheetObj& scene, const char* name, const flaMovie& movie)
    : m_scene(scene), m_movie(movie), m_name(name ? name : ""), m_folder(FL_MakeImportFolder())
{
}

FL_SoundImporter::~FL_SoundImporter()
{
    // Files are unlinked first because rmdir removes only an empty folder.
    for (const std::string& file : m_written)
        ::unlink(file.c_str());
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
}

void FL_SoundImporter::ProcessFrame(const flaFrame& frame, int frameIndex, FL_WarningList& warnings)
{
    if (const flaSound* stream = frame.GetStreamSound()) {
        const auto& blocks = stream->BlockMap();
        // A run starts where the frame has a block and the previous frame has none. Blocks at 3,
        // 4, 5 and 9 import at frames 3 and 9.
        if (!blocks.empty() && blocks.count(frameIndex) && (frameIndex == 0 || !blocks.count(frameIndex - 1)))
            ImportSound(FreeSoundLevel(frameIndex), *stream, frameIndex);
    }
    for (int i = 0; i < frame.GetStartSoundCount(); ++i)
        if (const flaSoundInfo* record = frame.GetStartSound(i))
            StartEventSound(FreeSoundLevel(frameIndex), *record, frameIndex, warnings);
}

void FL_SoundImporter::CollectLevels(std::vector<int32_t>& ids) const
{
    ids.insert(ids.end(), m_levels.begin(), m_levels.end());
}

AS_SoundLevel* FL_SoundImporter::SoundLevel(int32_t levelId) const
{
    return dynamic_cast<AS_SoundLevel*>(m_scene.FindLevel(levelId));
}

int32_t FL_SoundImporter::FreeSoundLevel(int frame)
{
    for (int32_t id : m_levels)
        if (AS_SoundLevel* level = SoundLevel(id);
            level && (level->GetElements().empty() || level->GetLastExposedFrame() < frame))
            return id;
    return CreateSoundLevel(m_name.c_str(), m_movie.GetFrameCount());
}

int32_t FL_SoundImporter::CreateSoundLevel(const char* name, int length)
{
    const UT_String levelName = m_scene.MakeUniqueLevelName(UT_String(name ? name : ""));
    // The new level goes at the end of the composition order.
    const int position = m_scene.GetCompositionOrder() ? m_scene.GetCompositionOrder()->GetCount() : 0;
    std::vector<int32_t> ids;
    DC_CreateLevels(m_scene, 1, levelName, kAS_SoundKind, position, length, ids);
    // Returns -1 on failure; ImportSound ignores negative ids.
    if (ids.size() != 1)
        return -1;
    if (AS_SoundLevel* level = SoundLevel(ids[0]))
        level->SetFrameRate(m_movie.GetFrameRate());
    m_levels.push_back(ids[0]);
    return ids[0];
}

void FL_SoundImporter::ImportSound(int32_t levelId, const flaSound& sound, int frame)
{
    AS_CompositionOrder* order = m_scene.GetDSCompositionOrder();
    if (levelId < 0 || !order)
        return;
    std::string path;
    if (!SoundFileFor(sound, frame, path))
        return;
    AS_DopeSheetCellIterator cells(&m_scene, order);
    // Places the cell at the frame, in the level's column.
    cells.SetCell(frame, order->FindPosition(levelId));
    // The import's own undo takes the whole level away: the inverse of the
    // sound's import is not kept.
    DC_ImportSoundCommand import(nullptr, 0, cells, frame, UT_String(path.c_str()), 0, m_scene.GetSceneId());
    import.Execute();
}

bool FL_SoundImporter::SoundFileFor(const flaSound& sound, int frame, std::string& path)
{
    if (const auto known = m_files.find(&sound); known != m_files.end()) {
        path = known->second;
        return true;
    }
    // The path has no extension yet; FL_WriteSoundFile appends .mp3 or .wav. The counter keeps
    // names apart, as in "clip-1" and "clip-2", and advances even when the write fails.
    path = m_folder + "/" + FL_FileBase(m_name) + "-" + std::to_string(m_counter++);
    if (m_folder.empty() || !FL_WriteSoundFile(sound, frame, path)) {
        MessagePanel_runAlert("FL_FailImportSound", "MMX_AlertEmptyExplanation", "OKButton");
        return false;
    }
    m_written.push_back(path);
    // Streams are not cached because each run starts at a different frame and needs its own file.
    if (!sound.IsStream())
        m_files[&sound] = path;
    return true;
}

void FL_SoundImporter::StartEventSound(int32_t levelId, const flaSoundInfo& record, int frame,
                                       FL_WarningList& warnings)
{
    const flaSound* sound = m_movie.FindSound(record.GetSoundId());
    if (!sound)
        return;
    ImportSound(levelId, *sound, frame);
    AS_SoundLevel* level = SoundLevel(levelId);
    MMX_SoundDescription description;
    // The element is adjusted only when it starts exactly at this frame and its description can be
    // read.
    if (level && level->GetElementStartAt(frame) == frame && level->GetSoundDescriptionAt(frame, description)) {
        // The loop count is at least 1, even when the record sets zero loops.
        const double loops = record.HasLoops() ? std::max<int>(record.GetLoopCount(), 1) : 1.0;
        if (record.HasLoops())
            description.repeatCount = std::max<uint32_t>(record.GetLoopCount(), 1);
        if (record.HasInPoint())
            description.startTime = record.GetInPoint() / kPointRate;
        if (record.HasOutPoint())
            description.endTime = record.GetOutPoint() / kPointRate;
        // The play length in frames is rounded up, with the frame rate taken as at least 1.
        const double frames =
            std::ceil((description.endTime - description.startTime) * double(std::max(m_movie.GetFrameRate(), 1)));
        // For example, frame 10, a 0.5 s sound at 24 fps and 2 loops give 10 + 12 × 2 = 34. The
        // end frame is only ever shortened, never lengthened.
        const double candidate = double(frame) + std::max(frames, 1.0) * loops;
        if (candidate < double(description.endFrame))
            description.endFrame = uint32_t(candidate);
        level->SetSoundDescriptionAt(frame, description);
    }
    // Envelopes are not applied; a warning is recorded instead.
    if (record.GetEnvelopeCount() > 0)
        FL_RecordWarning(warnings, kFeatureSoundEnvelope);
}
