#pragma once
// What a movie holds that the import cannot bring along. The reader and the
// import record each code at most once per movie (flaMovie::AddUnsupportedFeature);
// the import names every recorded one once, in order, through its message key.

enum flaFeature : int {
    kFeatureFont = 0,
    kFeatureColorTransform = 1,
    kFeatureMorphShape = 2,
    kFeatureClipping = 3,
    kFeatureSoundEnvelope = 4,
    kFeatureTexture = 5,
    kFeatureAction = 6,
    kFeatureButton = 7,
    kFeatureFreeCharacter = 8,
    kFeatureNameCharacter = 9,
    kFeatureFrameLabel = 10,
    kFeatureSprite = 11,
    // Shapes, placements and bitmaps of the tag kinds that came after the
    // versions we read (DefineShape4, PlaceObject3, DefineBitsJPEG4).
    kFeatureLaterVersion = 12,
    kFeatureCount = 13
};

// The string-table key that names the feature to the user; null for a code
// outside the table.
const char* flaFeatureKey(int code);
