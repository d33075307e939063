#pragma once
// The server's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    int port = 0;  // 0: the operating system picks a free one
    std::filesystem::path data = ".";
    bool help = false;
};

extern const char* const kServerUsage;

// The options, or nullopt with error saying what is wrong.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error);
