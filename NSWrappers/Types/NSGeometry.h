#pragma once

// The platform's float geometry, as views, windows and events hand it over.
struct NSPoint {
    float x;
    float y;
};

struct NSSize {
    float width;
    float height;
};

struct NSRect {
    float x;
    float y;
    float width;
    float height;
};
