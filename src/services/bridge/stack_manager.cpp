#include "services/bridge/stack_manager.h"

#include <algorithm>

#include "services/bridge/vantry_lib_handler.h"

CallMethod CallMethod::Closing(std::string name, std::function<void()> close) {
    CallMethod record;
    record.parameter = std::move(name);
    record.methodType = ::MethodType::NONPARAMETERIZED;
    record.function = std::move(close);
    return record;
}

StackManager* StackManager::Current() {
    return VantryLibHandler_Vantry::Instance ? VantryLibHandler_Vantry::Instance->StackManager.Get() : nullptr;
}

void StackManager::Push(::CallMethod record) {
    if (const ::CallMethod* top = Top(); top && top->SameAs(record)) return;
    pages.push_back(std::move(record));
}

void StackManager::Close() {
    if (!pages.empty()) pages.pop_back();
}

void StackManager::Remove(const std::string& parameter) {
    std::erase_if(pages, [&](const ::CallMethod& r) { return r.parameter == parameter; });
}

bool StackManager::Contains(const std::string& parameter) const {
    return std::any_of(pages.begin(), pages.end(), [&](const ::CallMethod& r) { return r.parameter == parameter; });
}
