#pragma once

#include "Drop/DD_DropReceiver.h"

// What a media object's own scene accepts: levels of every kind (a dropped
// template brings them).
class MediaLinkDropReceiver : public DD_DropReceiver {
public:
    MediaLinkDropReceiver();
    ~MediaLinkDropReceiver() override;
};

// Lets media objects load their files: each is dropped as a copy into the
// media's empty scene, in new columns from frame 0, with no project, so that
// nothing is recorded or told. The program calls this once at start.
void DD_InstallMediaSceneLoader();
