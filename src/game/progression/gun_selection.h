#pragma once
// The gun page: gun ownership and purchase with cash. The scoring part only holds a
// reference to it; the page itself comes with gun selection.

#include "platform/core/core.h"

class GunSelection : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<GunSelection>&) {}
};
