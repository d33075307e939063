/*
 * Numbers objects from 1 and marks their shared Life dead on destruction.
 */
#include "platform/core/object.h"

namespace engine {
namespace {
uint64_t nextId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(nextId++) {}
Object::~Object() { life_->alive = false; }

}  // namespace engine
