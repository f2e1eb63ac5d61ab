/*
 * Plain C-style functions that wrap MMX_MovieBuilder. Each looks up the open document's animation
 * set at call time instead of keeping it, checks its pointers and forwards to the matching builder
 * method. Builders are made only while a document is open, and setup gives them the document's
 * view transform. Several functions are second names that only forward to another one, so
 * behaviour changes belong in the function they forward to.
 */
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"

#include "MovieExport/MMX_MovieBuilder.h"

#include "Shell/UT_ShellHooks.h"

#include <new>

namespace {

// The open document's animation set; null when no project is open.
CAnimationSetObj* MMX_DocumentSet()
{
    // Both the shell's current document and the global set are consulted; the global set pointer
    // counts only while a document is open.
    return UT_Shell_currentDocument() ? gCurrentAnimationSet : nullptr;
}

} // namespace

MMX_MovieBuilderRef MMX_MovieBuilder_new(uint32_t subtype, int32_t useDefaults, const char* settingsKey,
                                         const char* progressTitle, int32_t fullMovie)
{
    CAnimationSetObj* set = MMX_DocumentSet();
    if (!set)
        return nullptr;
    // Only the low byte of useDefaults counts, so 0x100 means false. With std::nothrow a failed
    // allocation yields null instead of throwing, and setup is then skipped.
    auto* builder = new (std::nothrow)
        MMX_MovieBuilder(subtype, (useDefaults & 0xff) != 0, settingsKey, progressTitle);
    if (builder)
        builder->SetUpForDocument(set, MMX_MovieBuilder::DocumentViewTransform(), fullMovie != 0);
    return builder;
}

MMX_MovieBuilderRef MMX_MovieBuilder_newWithSettingsKey(uint32_t subtype, int32_t useDefaults,
                                                        const char* settingsKey, const char* progressTitle)
{
    return MMX_MovieBuilder_new(subtype, useDefaults, settingsKey, progressTitle, 0);
}

MMX_MovieBuilderRef MMX_MovieBuilder_newForSubtype(uint32_t subtype, int32_t useDefaults)
{
    return MMX_MovieBuilder_newWithSettingsKey(subtype, useDefaults, nullptr, nullptr);
}

void MMX_MovieBuilder_delete(MMX_MovieBuilderRef builder) { delete builder; }

int32_t MMX_MovieBuilder_runSettingsDialog(MMX_MovieBuilderRef builder)
{
    CAnimationSetObj* set = MMX_DocumentSet();
    // Answers 0 without touching the builder when either the builder or the document is missing.
    return builder && set ? builder->DoSettingsDialog(set) : 0;
}

int32_t MMX_MovieBuilder_exportToFile(MMX_MovieBuilderRef builder, const char* path, int32_t fullMovie)
{
    CAnimationSetObj* set = MMX_DocumentSet();
    if (!builder || !path || !set)
        return 0;
    return builder->ExportToFile(set, path, fullMovie != 0);
}

int32_t MMX_MovieBuilder_writeMovie(MMX_MovieBuilderRef builder, const char* path)
{
    // Uses the full-movie choice stored at creation; the bool is turned back into 1 or 0 for the
    // forwarding call.
    return builder ? MMX_MovieBuilder_exportToFile(builder, path, builder->GetFullMovie() ? 1 : 0) : 0;
}

int32_t MMX_MovieBuilder_exportSceneToFile(MMX_MovieBuilderRef builder, const char* path, int32_t sceneIndex)
{
    CAnimationSetObj* set = MMX_DocumentSet();
    if (!builder || !path || !set)
        return 0;
    return builder->ExportSceneToFile(set, path, sceneIndex);
}

int32_t MMX_MovieBuilder_writeSceneMovie(MMX_MovieBuilderRef builder, const char* path, int32_t sceneIndex)
{
    return MMX_MovieBuilder_exportSceneToFile(builder, path, sceneIndex);
}

int32_t MMX_MovieBuilder_movieFrameCount(MMX_MovieBuilderRef builder)
{
    return builder ? builder->CountMovieFrames() : 0;
}

int32_t MMX_MovieBuilder_getFrameCount(MMX_MovieBuilderRef builder) { return MMX_MovieBuilder_movieFrameCount(builder); }

void MMX_MovieBuilder_setProgressTitle(MMX_MovieBuilderRef builder, const char* title)
{
    builder->SetProgressTitle(title);
}

QT_BlockRef MMX_MovieBuilder_settings(MMX_MovieBuilderRef builder) { return builder ? builder->GetSettings() : nullptr; }

QT_BlockRef MMX_MovieBuilder_getSettings(MMX_MovieBuilderRef builder) { return MMX_MovieBuilder_settings(builder); }

void MMX_MovieBuilder_setSettings(MMX_MovieBuilderRef builder, QT_BlockRef settings)
{
    if (builder)
        builder->SetSettings(settings);
}
