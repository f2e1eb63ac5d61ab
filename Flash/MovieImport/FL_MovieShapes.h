#pragma once

#include <vector>

class flaMovie;
class flaShape;

// The shape characters of a movie's dictionary, in its order.
std::vector<flaShape*> FL_MovieShapes(const flaMovie& movie);
