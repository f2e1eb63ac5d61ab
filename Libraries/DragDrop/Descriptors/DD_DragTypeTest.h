/*
 * Two macros give each descriptor class its static kind and six type tests. DD_DECLARE_DRAG_TYPE
 * goes in the class body and leaves the class in public access after it. DD_IMPLEMENT_DRAG_TYPE
 * goes in one source file and is given the class and its direct parent. IsA answers for the class
 * alone. IsKindOf also climbs the parent chain. The overloads taking a descriptor compare names
 * with the other descriptor's virtual GetType, so they test its dynamic class.
 */
#pragma once

// The type tests every descriptor class answers for itself: each class
// compares against its own static kind and then asks its parent's version
// by a qualified (non-virtual) call, so a class never answers through a
// subclass's override.

#define DD_DECLARE_DRAG_TYPE()                                                                                         \
public:                                                                                                                \
    static const DD_DragObjectType& GetClassType();                                                                    \
    std::string GetType() const override;                                                                              \
    int32_t GetTypeId() const override;                                                                                \
    bool IsKindOf(const DD_DragObjectType& kind) const override;                                                       \
    bool IsKindOf(const DD_DragObjectDescriptor& other) const override;                                                \
    bool IsA(const DD_DragObjectType& kind) const override;                                                            \
    bool IsA(const DD_DragObjectDescriptor& other) const override;

// The kind is a function-local static named by stringizing the Class argument exactly as written,
// and every kind gets id 0, so only names tell kinds apart. For example,
// DD_IMPLEMENT_DRAG_TYPE(DD_DragObjectDescriptorList, DD_DragObjectDescriptor) names its kind
// "DD_DragObjectDescriptorList". An IsKindOf test against DD_DragObjectDescriptor's kind fails
// that name and then asks DD_DragObjectDescriptor::IsKindOf.
#define DD_IMPLEMENT_DRAG_TYPE(Class, Parent)                                                                          \
    const DD_DragObjectType& Class::GetClassType()                                                                     \
    {                                                                                                                  \
        static const DD_DragObjectType type(#Class, 0);                                                                \
        return type;                                                                                                   \
    }                                                                                                                  \
    std::string Class::GetType() const { return Class::GetClassType().GetName(); }                                     \
    int32_t Class::GetTypeId() const { return Class::GetClassType().GetId(); }                                         \
    bool Class::IsA(const DD_DragObjectType& kind) const { return Class::GetClassType().IsSameKind(kind); }           \
    bool Class::IsA(const DD_DragObjectDescriptor& other) const { return Class::GetClassType().HasName(other.GetType()); } \
    bool Class::IsKindOf(const DD_DragObjectType& kind) const                                                          \
    {                                                                                                                  \
        return Class::GetClassType().IsSameKind(kind) || Parent::IsKindOf(kind);                                       \
    }                                                                                                                  \
    bool Class::IsKindOf(const DD_DragObjectDescriptor& other) const                                                   \
    {                                                                                                                  \
        return Class::GetClassType().HasName(other.GetType()) || Parent::IsKindOf(other);                              \
    }
