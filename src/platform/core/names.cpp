// The case-insensitive compare and the enum name tables' reader and writer.

#include "platform/core/names.h"

#include "platform/core/registry.h"

namespace engine {

namespace {
// Shifts only A to Z and ignores the locale; other bytes, including those of UTF-8 text, must
// match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes let one index serve both views below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The first match wins, and value is left untouched when nothing matches.
bool EnumTable::Find(std::string_view name, int& value) const {
    for (const EnumName& n : names)
        if (EqualsIgnoreCase(n.name, name)) {
            value = n.value;
            return true;
        }
    return false;
}

// When two names share a number the first listed is returned, so table order decides what is
// written. The view refers to the table's own text.
std::string_view EnumTable::NameOf(int value) const {
    for (const EnumName& n : names)
        if (n.value == value) return n.name;
    return {};
}

std::string EnumTable::List() const {
    std::string out;
    for (const EnumName& n : names) out.append(out.empty() ? "" : ", ").append(n.name);
    return out;
}

bool ReadEnumValue(const EnumTable& table, const DataValue& v, int& value, std::string& err) {
    if (v.IsString()) {
        // A string is matched by name only, so a quoted number fails unless the table lists it as
        // a name.
        if (table.Find(v.AsString(), value)) return true;
        err = "'" + v.AsString() + "' is not one of " + table.List();
        return false;
    }
    // A number must be listed too; otherwise it falls through to the error below.
    if (v.IsNumber())
        for (const EnumName& n : table.names)
            if (v.AsNumber() == n.value) {
                value = n.value;
                return true;
            }
    err = ExpectedError(std::string(table.what).c_str(), v);
    return false;
}

DataValue WriteEnumValue(const EnumTable& table, int value) {
    std::string_view name = table.NameOf(value);
    return name.empty() ? DataValue(value) : DataValue(std::string(name));
}

}  // namespace engine
