#include "app/type_registration.h"

namespace app {

void RegisterAllTypes() {}

}  // namespace app
