/*
 * Maps each flaFeature code to the string-table key that names it to the user.
 */
#include "Movie/flaFeature.h"

const char* flaFeatureKey(int code)
{
    static const char* const keys[kFeatureCount] = {
        "FL_UnsupportedFont",       "FL_UnsupportedColorTransform", "FL_UnsupportedMorphShape",
        "FL_UnsupportedClipping",   "FL_UnsupportedSoundEnvelope",  "FL_UnsupportedTexture",
        "FL_UnsupportedAction",     "FL_UnsupportedButton",         "FL_UnsupportedFreeChar",
        "FL_UnsupportedNameChar",   "FL_UnsupportedFrameLabel",     "FL_UnsupportedSprite",
        "FL_UnsupportedLaterVersion",
    };
    // Codes below 0 or from kFeatureCount up give null instead of reading past the table.
    return code >= 0 && code < kFeatureCount ? keys[code] : nullptr;
}
