#pragma once
// Where the companion's copies go: kept here, and handed to the window's writer when there is one.

#include <string>

namespace engine::companion {

void CopyToClipboard(const std::string& text);

}  // namespace engine::companion
