#pragma once
// The import of a Flash movie into one scene as one undoable step: vector
// shapes become vector drawings, bitmap rectangles bitmap drawings, moving
// objects move on pegs, the colours go into one new palette. What cannot
// come along is named once at the end.
//
// The movie is read and checked before anything changes: in CanExecute,
// which the history asks first, so that a refused or cancelled import
// leaves document, palettes and history as they were.

#include "Commands/UT_Command.h"
#include "MovieImport/FL_ImportWarnings.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>

class CAnimationSetObj;
class CDopeSheetObj;
class CM_PaletteList;
class CProgressWnd;
class flaDump;
class flaMovie;
class flaReader;

class FL_FlashImport : public UT_Command {
public:
    // Into the project's current scene and palettes, under the progress
    // window when one is given.
    FL_FlashImport(const UT_String& path, const UT_String& name, CAnimationSetObj* animationSet,
                   CProgressWnd* progress);
    // Straight into a scene: nothing is told and no undo is made.
    FL_FlashImport(const UT_String& path, const UT_String& name, CDopeSheetObj* scene, CM_PaletteList* paletteList);
    ~FL_FlashImport() override;
    FL_FlashImport(const FL_FlashImport&) = delete;
    FL_FlashImport& operator=(const FL_FlashImport&) = delete;

    // A movie already in memory (the caller's), imported in place of the
    // file's.
    void SetMovie(flaMovie* movie);

    // Reads and checks the movie; false, after one alert (none when the
    // user cancelled), when it cannot be imported.
    bool CanExecute() override;
    // Null when the movie could not be read or there is no project;
    // otherwise the command that takes the import back.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override { return 0; }

    // The warnings of the last import, in the order first met.
    const FL_WarningList& GetWarnings() const { return m_warnings; }

    // The most slots times frames a movie may ask the pegs for: each is six
    // values and a key of every curve, and each key of a motion path 40
    // samples (8 objects moving through 16,384 frames).
    static constexpr uint64_t kMaxSlotFrames = 131'072;

private:
    class ProgressAdapter;

    bool ReadMovie();
    bool CheckMovie();
    // A frame shows a shape or plays a sound, or a shape has a colour of
    // its own.
    bool OffersSomething() const;
    std::unique_ptr<UT_Command> Import();
    void Refuse(const char* messageKey);
    void ShowWarnings() const;

    UT_String m_name;
    UT_String m_path;
    CAnimationSetObj* m_animationSet = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    CProgressWnd* m_progress = nullptr;

    std::unique_ptr<ProgressAdapter> m_adapter;
    std::unique_ptr<flaReader> m_reader;
    std::unique_ptr<flaDump> m_dump;
    std::unique_ptr<flaMovie> m_readMovie;
    flaMovie* m_movie = nullptr;
    bool m_checked = false;
    bool m_refused = false;
    FL_WarningList m_warnings;
};

// The File menu's import: the movie at the path into the project's current
// scene under a progress window, recorded in its history as "Import Flash
// movie". False when nothing was imported.
bool FL_FlashImport_ImportFromMenu(CAnimationSetObj* animationSet, const UT_String& path, const UT_String& name);

// A movie dropped on the cells: into the project's current scene under a
// progress window, answering the command that takes it back (the caller
// records it), or straight into the scene without a project. Null when
// nothing was imported.
std::unique_ptr<UT_Command> FL_FlashImport_ImportDropped(const UT_String& path, const UT_String& name,
                                                         CAnimationSetObj* animationSet, CDopeSheetObj* scene);
