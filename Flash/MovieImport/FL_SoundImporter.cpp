#include "MovieImport/FL_SoundImporter.h"

FL_SoundImporter::FL_SoundImporter(CDopeSheetObj&, const char*, const flaMovie&) {}

void FL_SoundImporter::ProcessFrame(const flaFrame&, int, FL_WarningList&) {}

void FL_SoundImporter::CollectLevels(std::vector<int32_t>&) const {}
