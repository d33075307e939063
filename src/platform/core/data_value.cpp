#include "platform/core/data_value.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
using nlohmann::json;

DataValue FromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return {};
        case json::value_t::boolean: return DataValue(j.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return DataValue(j.get<double>());
        case json::value_t::string: return DataValue(j.get<std::string>());
        case json::value_t::array: {
            DataValue::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromJson(e));
            return DataValue(std::move(a));
        }
        case json::value_t::object: {
            DataValue::Members m;
            m.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), FromJson(it.value()));
            return DataValue(std::move(m));
        }
        default: return {};
    }
}

nlohmann::ordered_json ToNlohmann(const DataValue& v) {
    using ojson = nlohmann::ordered_json;
    switch (v.GetKind()) {
        case DataValue::Kind::Null: return nullptr;
        case DataValue::Kind::Bool: return v.AsBool();
        case DataValue::Kind::Number: {
            double d = v.AsNumber();
            if (d == static_cast<double>(static_cast<long long>(d)) && d > -9e15 && d < 9e15)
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

const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

void DataValue::Set(std::string key, DataValue value) {
    if (!IsObject()) v_ = Members{};
    auto& m = std::get<Members>(v_);
    for (auto& [k, v] : m)
        if (k == key) {
            v = std::move(value);
            return;
        }
    m.emplace_back(std::move(key), std::move(value));
}

void DataValue::Push(DataValue value) {
    if (!IsArray()) v_ = Array{};
    std::get<Array>(v_).push_back(std::move(value));
}

size_t DataValue::Size() const {
    if (IsArray()) return AsArray().size();
    if (IsObject()) return AsObject().size();
    return 0;
}

std::string DataValue::ToJson() const { return ToNlohmann(*this).dump(); }

DataValue DataValue::Parse(std::string_view text, std::string* error) {
    try {
        return FromJson(json::parse(text.begin(), text.end(), nullptr, true, true));
    } catch (const json::parse_error& e) {
        if (error) *error = e.what();
        return {};
    }
}

}  // namespace engine
