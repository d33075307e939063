#pragma once
// Files of the data folder as answers.

#include <filesystem>
#include <string>

namespace httplib {
struct Response;
}

// A name of letters, digits, '.', '_' and '-' only, and not a climb: safe to join to a folder.
bool IsPlainName(const std::string& name);

// The file's bytes with the content type, or 404 when it cannot be read.
void ServeFile(httplib::Response& res, const std::filesystem::path& file, const std::string& contentType);
