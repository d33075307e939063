#pragma once
// The pages the back key answers to, last on top: each page that wants the key pushes a record
// of what the key does there, and removes it when it closes.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/core.h"

enum class MethodType : int { PARAMETERIZED = 0, NONPARAMETERIZED = 1, OBJECTPARAM = 2 };

// What the back key runs for one page; known by its type and parameter.
struct CallMethod {
    std::string parameter;
    ::MethodType methodType = ::MethodType::NONPARAMETERIZED;
    std::function<void(const std::string&)> fun;            // PARAMETERIZED, given parameter
    std::function<void()> function;                         // NONPARAMETERIZED
    std::function<void(engine::GameObject*)> functionObject;  // OBJECTPARAM, given a scratch object

    bool SameAs(const CallMethod& other) const {
        return methodType == other.methodType && parameter == other.parameter;
    }

    // A page's record: the key runs `close`; `name` is what the page removes it by.
    static CallMethod Closing(std::string name, std::function<void()> close);
};

class StackManager : public engine::Component {
public:
    std::vector<::CallMethod> pages;

    // Pushes the record unless the same one is already on top.
    void Push(::CallMethod record);
    // The page on top closed.
    void Close();
    // Drops every record with this parameter, wherever it sits.
    void Remove(const std::string& parameter);
    bool Contains(const std::string& parameter) const;
    const ::CallMethod* Top() const { return pages.empty() ? nullptr : &pages.back(); }

    // The bridge's stack; null while there is no bridge.
    static StackManager* Current();

    static void Reflect(engine::TypeBuilder<StackManager>&) {}
};
