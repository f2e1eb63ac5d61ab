#pragma once

#include <cstdint>
#include <string>

// One drag kind. Receivers name what they accept by pointers to the static
// kinds of the descriptor classes; two kinds are the same when their names
// are equal byte for byte, whatever their ids.
class DD_DragObjectType {
public:
    DD_DragObjectType(std::string name, int32_t id) : m_name(std::move(name)), m_id(id) {}
    virtual ~DD_DragObjectType() = default;
    DD_DragObjectType(const DD_DragObjectType&) = delete;
    DD_DragObjectType& operator=(const DD_DragObjectType&) = delete;

    virtual std::string GetName() const { return m_name; }
    virtual int32_t GetId() const { return m_id; }

    bool IsSameKind(const DD_DragObjectType& other) const { return m_name == other.m_name; }
    bool HasName(const std::string& name) const { return m_name == name; }

private:
    const std::string m_name;
    const int32_t m_id;
};
