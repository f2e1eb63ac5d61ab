/*
 * Walks the dictionary by index and skips null entries, so the result can be shorter than
 * GetShapeCount.
 */
#include "MovieImport/FL_MovieShapes.h"

#include "Movie/flaMovie.h"
#include "Records/flaShape.h"

std::vector<flaShape*> FL_MovieShapes(const flaMovie& movie)
{
    std::vector<flaShape*> shapes;
    shapes.reserve(size_t(movie.GetShapeCount()));
    for (int i = 0; i < movie.GetShapeCount(); ++i)
        if (flaShape* shape = movie.GetShape(i))
            shapes.push_back(shape);
    return shapes;
}
