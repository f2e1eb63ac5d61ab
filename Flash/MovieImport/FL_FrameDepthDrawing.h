#pragma once

#include "MovieImport/FL_FrameDepthObjects.h"

class FL_ElementImporter;

// The objects of a frame that one element importer's drawing type accepts.
class FL_FrameDepthDrawing : public FL_FrameDepthObjects {
public:
    explicit FL_FrameDepthDrawing(const FL_ElementImporter& importer) : m_importer(importer) {}
    void GetFrameObjects(const flaFrame& frame, std::vector<FL_DepthPair>& pairs) const override;
    int CountFrameObjects(const flaFrame& frame) const override;

private:
    const FL_ElementImporter& m_importer;
};
