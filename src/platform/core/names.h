#pragma once
// Names read from data: the one case-insensitive compare, and the name tables of enums that
// scene and definition files give by name ("MiddleCenter") or by number (4).
//
//   template <> struct EnumNames<FogMode> { static const EnumTable table; };       // header
//   constinit const EnumTable EnumNames<FogMode>::table{"a fog mode", kFogNames};   // .cpp
//
// An enum with a table is read and written by the registry's enum codec; keep the
// specialisation beside the enum so every file that reads the enum sees it.

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/data_value.h"

namespace engine {

// The case rule for every name read from data: ASCII letters match in either case (scenes say
// "solidcolor" as well as "SolidColor"); written names keep the table's spelling.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

struct EnumName {
    std::string_view name;
    int value;
};

// One enum's names and what the enum is called in error lines ("a fog mode").
struct EnumTable {
    std::string_view what;
    std::span<const EnumName> names;

    // The value whose name matches (by the case rule above); false when none does.
    bool Find(std::string_view name, int& value) const;
    // The table's name of value; empty when value has none.
    std::string_view NameOf(int value) const;
    // "A, B, C", for error lines.
    std::string List() const;
};

// Names numbered 0, 1, 2... in the order given, for enums that count up from zero.
template <class... S>
constexpr std::array<EnumName, sizeof...(S)> NamesInOrder(S... names) {
    int value = 0;
    // A braced list evaluates left to right, so each name gets its position.
    return {EnumName{names, value++}...};
}

template <class E>
struct EnumNames;  // specialised with `static const EnumTable table;` for each named enum

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::table } -> std::convertible_to<const EnumTable&>;
};

// Reads a listed name or a listed number; otherwise fails with a line naming the choices.
bool ReadEnumValue(const EnumTable& table, const DataValue& v, int& value, std::string& err);
// The name of value, or the number when the table has no name for it.
DataValue WriteEnumValue(const EnumTable& table, int value);

}  // namespace engine
