#pragma once

// The plain entry points of the movie builder, through which the exporters
// and the export dialog write movies. Each accepts a null builder (answering
// 0 or doing nothing), setProgressTitle excepted. Strings are UTF-8; a null
// settings key means the subtype's own key.

#include "MovieExport/QT_Handle.h"

#include <cstdint>

class MMX_MovieBuilder;
using MMX_MovieBuilderRef = MMX_MovieBuilder*;

// A builder for the open document, or null when none is open.
MMX_MovieBuilderRef MMX_MovieBuilder_new(uint32_t subtype, int32_t useDefaults, const char* settingsKey,
                                         const char* progressTitle, int32_t fullMovie);
MMX_MovieBuilderRef MMX_MovieBuilder_newWithSettingsKey(uint32_t subtype, int32_t useDefaults,
                                                        const char* settingsKey, const char* progressTitle);
MMX_MovieBuilderRef MMX_MovieBuilder_newForSubtype(uint32_t subtype, int32_t useDefaults);
void MMX_MovieBuilder_delete(MMX_MovieBuilderRef builder);

// The component's settings dialog: 1 confirmed, 0 cancelled, failed, or
// without a builder or document.
int32_t MMX_MovieBuilder_runSettingsDialog(MMX_MovieBuilderRef builder);
// 1 written, -1 cancelled by the user, 0 refused or failed; the file that
// was at `path` is replaced only for 1.
int32_t MMX_MovieBuilder_exportToFile(MMX_MovieBuilderRef builder, const char* path, int32_t fullMovie);
// The same with the full-movie choice made at creation.
int32_t MMX_MovieBuilder_writeMovie(MMX_MovieBuilderRef builder, const char* path);
// The scene at `sceneIndex` of the order, whole; 0 outside scene planning.
int32_t MMX_MovieBuilder_exportSceneToFile(MMX_MovieBuilderRef builder, const char* path, int32_t sceneIndex);
int32_t MMX_MovieBuilder_writeSceneMovie(MMX_MovieBuilderRef builder, const char* path, int32_t sceneIndex);
// Video frames of the movie last written.
int32_t MMX_MovieBuilder_movieFrameCount(MMX_MovieBuilderRef builder);
int32_t MMX_MovieBuilder_getFrameCount(MMX_MovieBuilderRef builder);
void MMX_MovieBuilder_setProgressTitle(MMX_MovieBuilderRef builder, const char* title);
// A new block of the component's settings, owned by the caller; null for
// none or on failure.
QT_BlockRef MMX_MovieBuilder_settings(MMX_MovieBuilderRef builder);
QT_BlockRef MMX_MovieBuilder_getSettings(MMX_MovieBuilderRef builder);
void MMX_MovieBuilder_setSettings(MMX_MovieBuilderRef builder, QT_BlockRef settings);
