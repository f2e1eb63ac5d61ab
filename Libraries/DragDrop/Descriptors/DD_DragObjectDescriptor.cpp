/*
 * Gives the base descriptor an empty stored form and one static type, made once on first use.
 * Every query reaches that type through a qualified call. A subclass that does not override a
 * query therefore answers with the base type, while IsA(other) compares that base type with the
 * other's virtual GetType.
 */
#include "Descriptors/DD_DragObjectDescriptor.h"

void DD_DragObjectDescriptor::Load(DB_Archive&) {}

void DD_DragObjectDescriptor::Save(DB_Archive&) const {}

const DD_DragObjectType& DD_DragObjectDescriptor::GetClassType()
{
    static const DD_DragObjectType type("DD_DragObjectDescriptor", 0);
    return type;
}

std::string DD_DragObjectDescriptor::GetType() const { return DD_DragObjectDescriptor::GetClassType().GetName(); }

int32_t DD_DragObjectDescriptor::GetTypeId() const { return DD_DragObjectDescriptor::GetClassType().GetId(); }

bool DD_DragObjectDescriptor::IsA(const DD_DragObjectType& kind) const
{
    return DD_DragObjectDescriptor::GetClassType().IsSameKind(kind);
}

bool DD_DragObjectDescriptor::IsA(const DD_DragObjectDescriptor& other) const
{
    return DD_DragObjectDescriptor::GetClassType().HasName(other.GetType());
}

// The root of the scheme: being of a kind is being exactly of it.
bool DD_DragObjectDescriptor::IsKindOf(const DD_DragObjectType& kind) const
{
    return DD_DragObjectDescriptor::IsA(kind);
}

bool DD_DragObjectDescriptor::IsKindOf(const DD_DragObjectDescriptor& other) const
{
    return DD_DragObjectDescriptor::IsA(other);
}
