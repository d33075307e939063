#pragma once
// A small tree of data values (null, bool, number, text, array, object) in which scenes,
// designer fields and state dumps travel. Parsing and printing JSON happen in the .cpp.
//
// No tree is deeper than kMaxDepth containers, whether parsed or built in code: parsing refuses
// deeper text, and a container put into one that would pass the cap is stored as null with one
// error line. So copying, printing and freeing a tree never recurse further than that.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class DataValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Containers inside containers, counting the outermost: [[1]] is 2 deep.
    static constexpr int kMaxDepth = 256;
    using Array = std::vector<DataValue>;
    using Members = std::vector<std::pair<std::string, DataValue>>;

    DataValue() = default;
    DataValue(std::nullptr_t) {}
    DataValue(bool b) : v_(b) {}
    DataValue(int i) : v_(static_cast<double>(i)) {}
    DataValue(long i) : v_(static_cast<double>(i)) {}
    DataValue(long long i) : v_(static_cast<double>(i)) {}
    DataValue(unsigned long i) : v_(static_cast<double>(i)) {}
    DataValue(unsigned long long i) : v_(static_cast<double>(i)) {}
    DataValue(double d) : v_(d) {}
    // Keeps the float's shortest decimal form, so 1.7f prints as 1.7.
    DataValue(float f) : v_(ShortestDouble(f)) {}
    DataValue(std::string s) : v_(std::move(s)) {}
    DataValue(const char* s) : v_(std::string(s)) {}
    DataValue(Array a);
    DataValue(Members m);
    static DataValue MakeArray() { return DataValue(Array{}); }
    static DataValue MakeObject() { return DataValue(Members{}); }

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    const char* KindName() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    bool AsBool() const { return std::get<bool>(v_); }
    double AsNumber() const { return std::get<double>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const Array& AsArray() const { return std::get<Array>(v_); }
    const Members& AsObject() const { return std::get<Members>(v_); }

    // Member lookup on an object; null when absent or not an object.
    const DataValue* Find(std::string_view key) const;
    // The member's text; empty when it is absent or not a text.
    std::string TextAt(std::string_view key) const;
    void Set(std::string key, DataValue value);
    void Push(DataValue value);
    size_t Size() const;
    // Containers down to the deepest value: 0 for a scalar, 1 for [1] or {}.
    int Depth() const { return depth_; }

    // Compact JSON text; bytes of a text that are not UTF-8 are written as U+FFFD.
    std::string ToJson() const;
    // Parses JSON (comments allowed); on any failure (syntax, a number out of range, invalid
    // UTF-8, nesting past kMaxDepth) returns null and writes a message with the position to
    // error. Never throws but for memory exhaustion, and never recurses with the text's depth.
    static DataValue Parse(std::string_view text, std::string* error);

private:
    static double ShortestDouble(float f);
    // A child as it may be stored here: null, with one error line, when it would pass the cap.
    static DataValue& Bounded(DataValue& child);
    std::variant<std::monostate, bool, double, std::string, Array, Members> v_;
    int depth_ = 0;
};

}  // namespace engine
