#pragma once

// Constrained Delaunay triangulation of a planar straight-line graph, with the
// record and the call of the two-dimensional mesh generator the centre-line
// extraction was written against. Only what that caller uses is supported:
// the switches z, p, e, n, P, N, I and Q (no quality, area, conforming or
// Steiner switches, no attributes, regions or Voronoi output).
//
// Regions are carved as that generator does: triangles are eaten from the
// convex hull inward, stopping at segments; then, from the triangle holding
// each hole point, across every side that is not a segment. A hole point
// outside the triangulated hull is ignored. No vertex is added unless two
// segments cross; the vertex at a crossing is numbered after the input
// points.
//
// Every array the call fills is allocated with malloc and is the caller's to
// free. As the generator does, the output record receives the input's hole
// and region pointers: set them to null before freeing the output.

struct triangulateio {
    double* pointlist = nullptr;
    double* pointattributelist = nullptr;
    int* pointmarkerlist = nullptr;
    int numberofpoints = 0;
    int numberofpointattributes = 0;

    int* trianglelist = nullptr;
    double* triangleattributelist = nullptr;
    double* trianglearealist = nullptr;
    int* neighborlist = nullptr;
    int numberoftriangles = 0;
    int numberofcorners = 0;
    int numberoftriangleattributes = 0;

    int* segmentlist = nullptr;
    int* segmentmarkerlist = nullptr;
    int numberofsegments = 0;

    double* holelist = nullptr;
    int numberofholes = 0;

    double* regionlist = nullptr;
    int numberofregions = 0;

    int* edgelist = nullptr;
    int* edgemarkerlist = nullptr;
    double* normlist = nullptr;
    int numberofedges = 0;
};

// Triangles run counter-clockwise; neighbour i of a triangle lies across the
// side opposite its corner i, -1 where there is none. Triangle order and
// corner order are fixed by the input alone: corner 0 is a triangle's
// smallest vertex number and triangles are sorted by their corners.
//
// 1 done. 0 when the switches ask for something unsupported, the input is
// unusable (fewer than three points, a coordinate that is not finite) or the
// triangulation fails; `out` then holds nothing. A segment naming a point
// that does not exist is skipped, as the generator does.
int triangulate(const char* switches, triangulateio* in, triangulateio* out, triangulateio* vorout);

// Frees every array of the record with free() and zeroes it.
void GR_FreeTriangulateIO(triangulateio& io);
