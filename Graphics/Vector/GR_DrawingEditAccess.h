#pragma once

class GR_Layer;
class GR_LineStyle;
class GR_StrokeData;
class GR_VectorStroke;

// The edits that graphics code makes to the drawing being edited. Every edit
// of that drawing passes through the tools' drawing access, which records it
// in its open edit; that access lives above this library and implements
// these operations.
class GR_DrawingEditAccess {
public:
    virtual ~GR_DrawingEditAccess() = default;

    // A new stroke from the data in the layer, recorded as created; returned
    // so that the caller can style it at once.
    virtual GR_VectorStroke* AddStroke(const GR_StrokeData& data, GR_Layer* layer) = 0;
    // Announces the change to the stroke's layer, then copies the type,
    // width and colour of the style into the stroke.
    virtual void SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style) = 0;
};
