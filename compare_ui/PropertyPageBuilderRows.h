// The form of a property page: its plain rows as a table of data (label, value getter, row operation, flag
// getter), run in order by addPropertyRows; rows with a rule of their own are written as code beside it.
// Included by the page sources only.
#pragma once

#include "compare_ui/NavNode.h"
#include "compare_ui/PropertyGridModel.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::pagerows {

// The row operation of a row is the kind of its getter: each calls the grid operation of its name with the
// values that the getter reads from the old and the new object.
template <class Obj> struct Identifier {
    const sql::Identifier& (*value)(const Obj&);
};
template <class Obj> struct WString {
    std::wstring (*value)(const Obj&);
};
template <class Obj> struct Text {
    const wchar_t* (*value)(const Obj&);
};
template <class Obj> struct Number {
    const dbi::Number& (*value)(const Obj&);
};
template <class Obj> struct Timestamp {
    const dbi::Timestamp& (*value)(const Obj&);
};
template <class Obj> struct Long {
    bdt::Long (*value)(const Obj&);
};
template <class Obj> struct NInteger {
    bdt::NInteger (*value)(const Obj&);
};
template <class Obj> struct LongValue {
    long (*value)(const Obj&);
};
template <class Obj> struct NullableBool {
    bdt::Boolean (*value)(const Obj&);
};
template <class Obj> struct Bool {
    bool (*value)(const Obj&);
};

template <class Obj>
using Value = std::variant<Identifier<Obj>, WString<Obj>, Text<Obj>, Number<Obj>, Timestamp<Obj>, Long<Obj>,
                           NInteger<Obj>, LongValue<Obj>, NullableBool<Obj>, Bool<Obj>>;

/// One plain row: the flag getter returns the delta's differs flag for the property (null: not compared).
template <class D, class Obj> struct Row {
    const wchar_t* label;
    Value<Obj> value;
    bdt::Boolean (D::*differs)() const;
};

/// The owner of each side without schema mapping: the raw owners, whatever the comparison mapped.
template <class Obj> const sql::Identifier& rawOwner(const Obj& object)
{
    return object.getSchemaName(nullptr);
}

template <class Obj> const sql::Identifier& objectName(const Obj& object)
{
    return object.getName();
}

/// Adds one row through its operation.
template <class D, class Obj>
void addPropertyRow(PropertyGridModel& grid, const Row<D, Obj>& row, const D& delta, const Obj& oldObj,
                    const Obj& newObj)
{
    const std::wstring label = row.label;
    const bdt::Boolean differs = (delta.*row.differs)();
    std::visit(
        [&](const auto& op) {
            using Op = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<Op, Identifier<Obj>>)
                grid.AddIdentifierRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, WString<Obj>>)
                grid.AddWStringRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, Text<Obj>>)
                grid.AddTextRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, Number<Obj>>)
                grid.AddNumberRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, Timestamp<Obj>>)
                grid.AddTimestampRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, Long<Obj>>)
                grid.AddLongRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, NInteger<Obj>>)
                grid.AddNIntegerRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, LongValue<Obj>>)
                grid.AddLongValueRow(label, differs, op.value(oldObj), op.value(newObj));
            else if constexpr (std::is_same_v<Op, NullableBool<Obj>>)
                grid.AddNullableBoolRow(label, differs, op.value(oldObj), op.value(newObj));
            else
                grid.AddBoolRow(label, differs, op.value(oldObj), op.value(newObj));
        },
        row.value);
}

/// Adds the rows of a table in order.
template <class D, class Obj, std::size_t N>
void addPropertyRows(PropertyGridModel& grid, const Row<D, Obj> (&rows)[N], const D& delta, const Obj& oldObj,
                     const Obj& newObj)
{
    for (const Row<D, Obj>& row : rows)
        addPropertyRow(grid, row, delta, oldObj, newObj);
}

/// The node's data as a delta of class D (a run-time class test); null for any other data.
template <class D> const D* nodeDelta(const NavNode& node)
{
    const auto* data = std::get_if<const delta::Delta*>(&node.data());
    return data != nullptr ? dynamic_cast<const D*>(*data) : nullptr;
}

/// The old and the new object of an object's delta, both present, or false.
template <class D> bool bothObjects(const D& delta)
{
    return delta.getOld() != nullptr && delta.getNew() != nullptr;
}

/// Steps 1 and 2 of an object's page: the node's delta of class D with both objects, then the heading with the
/// parent's text as schema name and the node's text as object name. Null, touching nothing, for other data.
template <class D>
const D* startObjectPage(PropertyGridModel& grid, const NavNode& node, const wchar_t* caption, int image)
{
    const D* delta = nodeDelta<D>(node);
    if (delta == nullptr || !bothObjects(*delta))
        return nullptr;
    grid.InitPropertyGrid(node.parent() != nullptr ? node.parent()->text().toStdWString() : std::wstring(),
                          node.text().toStdWString(), caption, image);
    return delta;
}

/// A page of plain rows only.
template <class D, class Obj, std::size_t N>
bool showObjectPage(PropertyGridModel& grid, const NavNode& node, const wchar_t* caption, int image,
                    const Row<D, Obj> (&rows)[N])
{
    const D* delta = startObjectPage<D>(grid, node, caption, image);
    if (delta == nullptr)
        return false;
    addPropertyRows(grid, rows, *delta, *delta->getOld(), *delta->getNew());
    return true;
}

} // namespace orvo::pagerows
