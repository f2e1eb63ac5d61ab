#pragma once

#include <cstdint>

// Record kinds of a display list. 0, 21 and 26 are never written.
enum VS_Opcode : uint16_t {
    VS_OpBoxVisible = 1,
    VS_OpMarker = 2,
    VS_OpPushMatrices = 3,
    VS_OpPopMatrices = 4,
    VS_OpMultModelView = 5,
    VS_OpSetModelView = 6,
    VS_OpMultProjection = 7,
    VS_OpSetProjection = 8,
    VS_OpPushState = 9,
    VS_OpPopState = 10,
    VS_OpDepthFunc = 11,
    VS_OpBlending = 12,
    VS_OpExtraFlag = 13,
    VS_OpLineWidth = 14,
    VS_OpLineWidthInPixels = 15,
    VS_OpPointSize = 16,
    VS_OpAntialiasing = 17,
    VS_OpBeginDepthMask = 18,
    VS_OpUseDepthMask = 19,
    VS_OpEndDepthMask = 20,
    VS_OpIndexedTriangles = 22,
    VS_OpIndexedTriangleFan = 23,
    VS_OpIndexedTriangleStrip = 24,
    VS_OpIndexedLines = 25,
    VS_OpTriangles = 27,
    VS_OpTriangleFan = 28,
    VS_OpTriangleStrip = 29,
    VS_OpLines = 30,
    VS_OpLineStrip = 31,
    VS_OpPoints = 32,
    VS_OpTexturedQuad = 33,
    VS_OpPathFill = 34,
    VS_OpPathStroke = 35,
};

// Record layout. Every record starts with its opcode and its whole length
// (two uint16). Pointer fields are as wide as the machine's addresses, so
// the primitive and path records grow with them. Records are packed one
// after another: nothing in a record is aligned, and every field is read and
// written by byte copy.
namespace VS_RecordLayout {

constexpr uint32_t kPtr = sizeof(void*);
constexpr uint32_t kHeader = 4;

constexpr uint32_t kBoxLength = 28;          // 1, 20: two corners of three floats
constexpr uint32_t kBareLength = 4;          // 2, 3, 4, 9, 10, 18, 19
constexpr uint32_t kMatrixLength = 68;       // 5-8: 16 floats
constexpr uint32_t kWordLength = 8;          // 11-17: one int32 or float

// 22-25: vertex, colour, index, texture-coordinate arrays and texture.
constexpr uint32_t kIndexedVertices = 4;
constexpr uint32_t kIndexedColors = 4 + kPtr;
constexpr uint32_t kIndexedIndices = 4 + 2 * kPtr;
constexpr uint32_t kIndexedTexCoords = 4 + 3 * kPtr;
constexpr uint32_t kIndexedTexture = 4 + 4 * kPtr;
constexpr uint32_t kIndexedLength = 4 + 5 * kPtr;

// 27-33: vertex, colour, texture-coordinate arrays and texture.
constexpr uint32_t kPlainVertices = 4;
constexpr uint32_t kPlainColors = 4 + kPtr;
constexpr uint32_t kPlainTexCoords = 4 + 2 * kPtr;
constexpr uint32_t kPlainTexture = 4 + 3 * kPtr;
constexpr uint32_t kPlainLength = 4 + 4 * kPtr;

// 34, 35: the paint (a reserved word, the gradient flag, the colour word,
// the owned colour reference and the colour source), the device matrix for
// which the device-space paths were made, the model-space path list and its
// device-space copy.
constexpr uint32_t kPaint = 4;
constexpr uint32_t kPaintTag = kPaint + kPtr;
constexpr uint32_t kPaintColor = kPaintTag + 4;
constexpr uint32_t kPaintRef = kPaintColor + 4;
constexpr uint32_t kPaintSource = kPaintRef + kPtr;
constexpr uint32_t kPaintSize = 8 + 3 * kPtr;
constexpr uint32_t kDeviceMatrix = kPaint + kPaintSize;
constexpr uint32_t kPathList = kDeviceMatrix + 64;
constexpr uint32_t kDevicePathList = kPathList + kPtr;
constexpr uint32_t kPathLength = kDevicePathList + kPtr;

static_assert(kPtr != 4 || (kIndexedLength == 24 && kPlainLength == 20 && kPathLength == 96),
              "32-bit records keep their historical sizes");

inline bool IsIndexed(uint32_t op) { return op >= VS_OpIndexedTriangles && op <= VS_OpIndexedLines; }
inline bool IsPlain(uint32_t op) { return op >= VS_OpTriangles && op <= VS_OpTexturedQuad; }
inline bool IsPath(uint32_t op) { return op == VS_OpPathFill || op == VS_OpPathStroke; }

} // namespace VS_RecordLayout
