/*
 * Turns JSON text into DataValue trees and back, and tracks each tree's depth. Parse feeds parser
 * events to TreeBuilder, which holds the open containers on its own stack and hands each finished
 * one to its parent; ToJson goes through ToNlohmann. The container constructors, Set and Push pass
 * children through Bounded and update depth_, which keeps the recursion in ToNlohmann shallow.
 */
#include "platform/core/data_value.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {
using nlohmann::json;

// Builds the tree from the parser's events on a stack of its own, so no text, however deep,
// makes this recurse; a container past the cap stops the parse.
class TreeBuilder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    explicit TreeBuilder(std::string_view text) : text_(text) {}

    bool null() { return Add(DataValue()); }
    bool boolean(bool b) { return Add(DataValue(b)); }
    // Integers are held as doubles too, so those past 2^53 can be rounded: 9007199254740993
    // becomes 9007199254740992.
    bool number_integer(number_integer_t i) { return Add(DataValue(static_cast<double>(i))); }
    bool number_unsigned(number_unsigned_t u) { return Add(DataValue(static_cast<double>(u))); }
    bool number_float(number_float_t d, const string_t&) { return Add(DataValue(static_cast<double>(d))); }
    bool string(string_t& s) { return Add(DataValue(std::move(s))); }
    bool binary(binary_t&) { return Add(DataValue()); }  // JSON text has none
    bool start_object(std::size_t) { return Open(false); }
    bool key(string_t& k) {
        // Waits in the open frame until its value arrives, which may be a whole nested container;
        // Add then uses it up.
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // The syntax errors say where they are; the others (a number out of range) do not.
        if (error_.find(" line ") == std::string::npos) error_ += " at " + Where(position);
        return false;
    }

    DataValue TakeRoot() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    struct Frame {
        bool isArray;
        DataValue::Array items;
        DataValue::Members members;
        std::string key;
    };

    std::string Where(std::size_t position) const {
        size_t end = std::min(position, text_.size());
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < end; ++i)
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart);
    }

    bool Open(bool isArray) {
        // The stack holds the containers still open, so the 257th nested one is refused; returning
        // false stops the parser.
        if (stack_.size() >= static_cast<size_t>(DataValue::kMaxDepth)) {
            error_ = "nesting deeper than " + std::to_string(DataValue::kMaxDepth) + " levels of arrays and objects";
            return false;
        }
        stack_.push_back({isArray, {}, {}, {}});
        return true;
    }

    bool Close() {
        // Taken off the stack before Add runs, because Add must find the parent on top.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        if (f.isArray) return Add(DataValue(std::move(f.items)));
        // As a map reads them: members by key, a repeated key's last value winning.
        std::stable_sort(f.members.begin(), f.members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Members b:1, a:2, b:3 sort to a:2, b:1, b:3, and the second b overwrites the first,
        // leaving a:2, b:3. The stable sort keeps equal keys in text order, which makes the last
        // one win.
        DataValue::Members unique;
        unique.reserve(f.members.size());
        for (auto& m : f.members) {
            if (!unique.empty() && unique.back().first == m.first) unique.back().second = std::move(m.second);
            else unique.push_back(std::move(m));
        }
        return Add(DataValue(std::move(unique)));
    }

    // Puts a finished value where it belongs: the root when nothing is open, else the innermost
    // array, or the innermost object under its pending key.
    bool Add(DataValue v) {
        if (stack_.empty()) root_ = std::move(v);
        else if (stack_.back().isArray) stack_.back().items.push_back(std::move(v));
        else stack_.back().members.emplace_back(std::move(stack_.back().key), std::move(v));
        return true;
    }

    std::string_view text_;
    std::vector<Frame> stack_;
    DataValue root_;
    std::string error_;
};

nlohmann::ordered_json ToNlohmann(const DataValue& v) {
    using ojson = nlohmann::ordered_json;
    switch (v.GetKind()) {
        case DataValue::Kind::Null: return nullptr;
        case DataValue::Kind::Bool: return v.AsBool();
        case DataValue::Kind::Number: {
            // Whole numbers print without a fraction, 3.0 as 3, while 2.5 stays a float. The
            // bounds lie inside 2^53, so the conversion is exact; NaN and infinities fail the test
            // and are dumped as null.
            double d = v.AsNumber();
            // The range first: converting a number outside it (or NaN) is undefined.
            if (d > -9e15 && d < 9e15 && d == static_cast<double>(static_cast<long long>(d)))
                return static_cast<long long>(d);
            return d;
        }
        case DataValue::Kind::String: return v.AsString();
        case DataValue::Kind::Array: {
            ojson a = ojson::array();
            for (const auto& e : v.AsArray()) a.push_back(ToNlohmann(e));
            return a;
        }
        case DataValue::Kind::Object: {
            ojson o = ojson::object();
            for (const auto& [k, e] : v.AsObject()) o[k] = ToNlohmann(e);
            return o;
        }
    }
    return nullptr;
}
}  // namespace

// Widened directly, 1.7f is about 1.70000005; going through its shortest text "1.7" gives the
// double 1.7. If formatting fails, the widened value is used.
double DataValue::ShortestDouble(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    double d = f;
    std::from_chars(buf, end, d);
    return d;
}

const char* DataValue::KindName() const {
    switch (GetKind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return "bool";
        case Kind::Number: return "number";
        case Kind::String: return "text";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "?";
}

// A linear search; the pointer leads into this value and holds only until the object is changed.
const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

std::string DataValue::TextAt(std::string_view key) const {
    const DataValue* v = Find(key);
    return v && v->IsString() ? v->AsString() : std::string();
}

void DataValue::Set(std::string key, DataValue value) {
    // Setting a member on anything but an object discards the old value and starts an empty
    // object.
    if (!IsObject()) {
        v_ = Members{};
        depth_ = 1;
    }
    Bounded(value);
    auto& m = std::get<Members>(v_);
    for (auto& [k, v] : m)
        if (k == key) {
            v = std::move(value);
            // A shallower value may have replaced the deepest one.
            depth_ = 1;
            // If a held [[1]], depth_ was 3; replacing a with 5 brings it back to 1 when the other
            // members are scalars.
            for (const auto& [k2, e] : m) depth_ = std::max(depth_, e.depth_ + 1);
            return;
        }
    depth_ = std::max(depth_, value.depth_ + 1);
    m.emplace_back(std::move(key), std::move(value));
}

void DataValue::Push(DataValue value) {
    // As in Set, a value of another kind is dropped. Depth can only grow after that, since no
    // element is replaced.
    if (!IsArray()) {
        v_ = Array{};
        depth_ = 1;
    }
    Bounded(value);
    depth_ = std::max(depth_, value.depth_ + 1);
    std::get<Array>(v_).push_back(std::move(value));
}

size_t DataValue::Size() const {
    if (IsArray()) return AsArray().size();
    if (IsObject()) return AsObject().size();
    return 0;
}

std::string DataValue::ToJson() const {
    // Texts come from files, scripts and the preference store: bad bytes must not throw.
    return ToNlohmann(*this).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Success leaves error untouched, and the text null also yields a null value, so a caller tells
// failure apart by passing an empty error and checking it. Further content after the first value
// is a failure.
DataValue DataValue::Parse(std::string_view text, std::string* error) {
    TreeBuilder builder(text);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    } catch (const json::exception& e) {
        // The parser reports its faults through the builder; this is only a safety net.
        if (error) *error = e.what();
        return {};
    }
    if (!ok) {
        if (error) *error = builder.Error().empty() ? "malformed JSON" : builder.Error();
        return {};
    }
    return builder.TakeRoot();
}

DataValue::DataValue(Array a) : depth_(1) {
    // Bounded may replace a child in place, so it runs before the array is moved into v_.
    for (DataValue& e : a) depth_ = std::max(depth_, Bounded(e).depth_ + 1);
    v_ = std::move(a);
}

DataValue::DataValue(Members m) : depth_(1) {
    for (auto& [k, e] : m) depth_ = std::max(depth_, Bounded(e).depth_ + 1);
    v_ = std::move(m);
}

DataValue& DataValue::Bounded(DataValue& child) {
    // A child of depth 255 still fits and gives its parent 256; one of 256 would make 257, so its
    // whole content is replaced by null.
    if (child.depth_ >= kMaxDepth) {
        Debug::LogError("data: a value nested deeper than " + std::to_string(kMaxDepth) +
                        " levels of arrays and objects is kept as null");
        child = DataValue();
    }
    return child;
}

}  // namespace engine
