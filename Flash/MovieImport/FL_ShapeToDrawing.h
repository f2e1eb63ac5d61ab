#pragma once
// A shape character of a movie as a new vector drawing: one layer for its
// top group and one for each nested group, every path a stroke of the
// drawing, merged by the drawing access as strokes drawn with the tools are.

#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_StrokeData.h"

#include <vector>

class DT_CurrentDrawingAccess;
class FL_StyleMap;
class GR_VectorDrawingObj;
class UT_Matrix4;
class flaPath;
class flaPathStyle;
struct flaPoint;
class flaShape;
class flaShapeGroup;
class flaStyle;

// The caller owns the drawing.
GR_VectorDrawingObj* FL_ShapeToDrawing(const flaShape& shape, FL_StyleMap& styles, const UT_Matrix4& matrix);
// False when a point of the shape or of a nested group lies beyond the
// drawing range (GR_StrokeData::IsWithinDrawingRange) through the matrix.
bool FL_ShapeWithinDrawingRange(const flaShape& shape, const UT_Matrix4& matrix);
// One new top layer for the group (not its nested groups), in one edit.
void FL_AddShapeLayer(DT_CurrentDrawingAccess& access, const flaShapeGroup& group, FL_StyleMap& styles,
                      const UT_Matrix4& matrix);
// The strokes of one path: one, or several cut at anchors when the path has
// more points than a stroke can index; none for a path without segments.
void FL_PathToStrokeData(const flaPath& path, const flaPathStyle& pathStyle, const UT_Matrix4& matrix,
                         FL_StyleMap& styles, std::vector<GR_StrokeData>& strokes);
GR_LineStyle FL_ConvertLineStyle(const flaStyle* line, const UT_Matrix4& matrix, FL_StyleMap& styles);
// The point (x, y, 0) as a row vector through the matrix, divided by w.
void FL_TransformPoint(const flaPoint& point, const UT_Matrix4& matrix, double& x, double& y);
