/*
 * Defines each stored class's id once, as a row of DB_PERSISTENT_CLASSES, and expands that list
 * twice. The first expansion makes a DB_ClassId<T> specialisation per row, so code gets a
 * compile-time 16-bit id for a class. The second makes kDB_ClassIdTable, which holds the same ids
 * with the class names and persistent names as data for run-time lookups. Because both come from
 * the one list, adding, removing or changing a row changes both together. The macro that drives
 * each expansion is undefined right after use, so its name stays free and the list can be expanded
 * again elsewhere with another X.
 */
#pragma once

#include <cstdint>

// The class ids of every stored class. They are written into every file and
// transfer, so they never change. One row per class: the class, its 16-bit
// id and the persistent name that version-25 archives use (null: none).
// Ids 14, 100 and 102 are taken but belong to no class.
#define DB_PERSISTENT_CLASSES(X)                                                                                       \
    X(CAnimationSetObj, 1, "AnimationSet")                                                                             \
    X(CDopeSheetObj, 2, "DopeSheet")                                                                                   \
    X(AS_VectorGraphicLevelObj, 3, "AS_VectorGraphicLevelObj")                                                         \
    X(AS_SPCompositionOrder, 4, "AS_SPCompositionOrder")                                                               \
    X(AS_DSCompositionOrder, 5, "AS_DSCompositionOrder")                                                               \
    X(AS_CommonVectorDrawingLevel, 6, "AS_CommonVectorDrawingLevel")                                                   \
    X(AS_CameraLevelObj, 7, "AS_CameraLevelObj")                                                                       \
    X(AS_PegLevelObj, 8, "AS_PegLevelObj")                                                                             \
    X(AS_CommonCameraLevel, 9, "AS_CommonCameraLevel")                                                                 \
    X(AS_CommonPegLevel, 10, "AS_CommonPegLevel")                                                                      \
    X(AS_SoundLevel, 11, "AS_SoundLevel")                                                                              \
    X(AS_MediaLinkLevelObj, 12, nullptr)                                                                               \
    X(AS_BitmapLevelObj, 13, "AS_BitmapLevelObj")                                                                      \
    X(AS_CommonSoundLevel, 15, "AS_CommonSoundLevel")                                                                  \
    X(AS_CommonBitmapDrawingLevel, 16, "AS_CommonBitmapDrawingLevel")                                                  \
    X(AS_MediaObj, 17, "AS_MediaObj")                                                                                  \
    X(DD_DragDataStore, 50, "DragDataStore")                                                                           \
    X(DD_DragFrame, 51, "DragFrame")                                                                                   \
    X(DD_DragSequence, 52, "DragSequence")                                                                             \
    X(DD_DragVectorLevelDescriptor, 53, "DragVectorLevelDescriptor")                                                   \
    X(DD_DragBitmapLevelDescriptor, 54, "DragBitmapLevelDescriptor")                                                   \
    X(DD_DragSoundLevelDescriptor, 55, "DragSoundLevelDescriptor")                                                     \
    X(DD_DragLevelDescriptorList, 56, "DragLevelDescriptorList")                                                       \
    X(DD_DragTemplateFileDescriptor, 57, "DragTemplateFileDescriptor")                                                 \
    X(DD_DragSoundFileDescriptor, 58, "DragSoundFileDescriptor")                                                       \
    X(DD_DragImageFileDescriptor, 59, "DragImageFileDescriptor")                                                       \
    X(DD_DragMovieFileDescriptor, 60, "DragMovieFileDescriptor")                                                       \
    X(DD_DragLevelDescriptor, 61, "DragLevelDescriptor")                                                               \
    X(DD_DragLevel, 62, "DragLevel")                                                                                   \
    X(DD_DragPegLevelDescriptor, 63, "DragPegLevelDescriptor")                                                         \
    X(DD_DragCameraLevelDescriptor, 64, "DragCameraLevelDescriptor")                                                   \
    X(DD_DragMediaLinkLevelDescriptor, 65, "DragMediaLinkLevelDescriptor")                                             \
    X(DD_DragLevelList, 66, "DragLevelList")                                                                           \
    X(DD_DragObjectDescriptor, 67, "DragObjectDescriptor")                                                             \
    X(DD_DragObjectDescriptorList, 68, "DragObjectDescriptorList")                                                     \
    X(DD_DragFileDescriptor, 69, "DragFileDescriptor")                                                                 \
    X(DD_DragObjectDataList, 70, "DragObjectDataList")                                                                 \
    X(DD_DragFile, 71, "DragFile")                                                                                     \
    X(TB_CatalogNode, 101, "TB_CatalogNode")                                                                           \
    X(TB_MovieFileNode, 103, "TB_MovieFileNode")                                                                       \
    X(TB_SoundFileNode, 104, "TB_SoundFileNode")                                                                       \
    X(TB_ZarvonixTemplate, 105, "TB_ZarvonixTemplate")                                                                 \
    X(TB_ImageFileNode, 106, "TB_ImageFileNode")                                                                       \
    X(TB_CatalogAliasNode, 107, "TB_CatalogAliasNode")                                                                 \
    X(CM_PaletteList, 120, "CM_PaletteList")                                                                           \
    X(CM_Color, 121, "CM_Color")                                                                                       \
    X(CM_Palette, 122, "CM_Palette")                                                                                   \
    X(CUI_RecoverColors, 123, "CUI_RecoverColors")                                                                     \
    X(CPenStyle, 200, "CPenStyle")                                                                                     \
    X(CPenStyleList, 201, "CPenStyleList")                                                                             \
    X(GR_VectorDrawingObj, 202, "VectorDrawingObj")                                                                    \
    X(GR_BitmapDrawingObj, 203, "BitmapDrawingObj")                                                                    \
    X(GR_Layer, 204, "Layer")                                                                                          \
    X(GR_Color, 205, "GR_Color")                                                                                       \
    X(CSpline, 300, "SplineFunction")                                                                                  \
    X(CCatmullCurve, 301, "CatmullCurve")                                                                              \
    X(C3DInterpolation, 302, "3DInterpolation")                                                                        \
    X(CVelocityBased, 303, "VelocityBasedFunction")                                                                    \
    X(TL_UISettings, 400, "TL_UISettings")                                                                             \
    X(BM_ZVXBitmap, 401, "BM_ZVXBitmap")

// The id of a stored class: DB_ClassId<T>::value. Classes outside the table
// (test fixtures) specialise it themselves, with ids the table does not use.
template <class T> struct DB_ClassId;

// Each row expands to a forward declaration of the class and a full specialisation holding its id,
// so no class header is needed here, and the name column is ignored. For the row CSpline, 300 this
// gives class CSpline; and DB_ClassId<CSpline>::value == 300. A class listed twice would
// specialise the template twice and fail to compile, but two rows sharing one id pass unnoticed
// here.
#define DB_DECLARE_CLASS_ID(Class, Id, Name)                                                                           \
    class Class;                                                                                                       \
    template <> struct DB_ClassId<Class> {                                                                             \
        static constexpr uint16_t value = Id;                                                                          \
    };
// The expansion happens at global scope, so each forward declaration names a global class; a
// stored class declared inside a namespace would be a different class from the one declared here.
DB_PERSISTENT_CLASSES(DB_DECLARE_CLASS_ID)
#undef DB_DECLARE_CLASS_ID

struct DB_ClassIdEntry {
    // Equal to DB_ClassId<T>::value of the row's class. Ids have gaps (the unused 14, 100 and 102,
    // and the jumps between groups), so finding an id means scanning the table rather than
    // indexing it.
    uint16_t id;
    // The class identifier turned into a string literal by #Class, e.g. "CSpline" for the row with
    // id 300; it names the C++ class, not the stored name.
    const char* className;
    // The row's third column as written. It may differ from the class name (CSpline is stored as
    // "SplineFunction") and is null for AS_MediaLinkLevelObj, so a reader must test it before
    // comparing.
    const char* persistentName;
};

// Turns one row into a braced entry followed by a comma; a comma after the last entry is allowed
// in an array initialiser, so the last row needs no special form.
#define DB_CLASS_ID_ENTRY(Class, Id, Name) DB_ClassIdEntry{Id, #Class, Name},
// Being inline constexpr, this is one array shared by every translation unit that includes the
// header, and it is usable in constant expressions. Its length is the row count, and its entries
// keep the rows' order, which runs in ascending id.
inline constexpr DB_ClassIdEntry kDB_ClassIdTable[] = {DB_PERSISTENT_CLASSES(DB_CLASS_ID_ENTRY)};
#undef DB_CLASS_ID_ENTRY
