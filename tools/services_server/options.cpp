/*
 * Turns the command line into a ServerOptions, reading left to right and stopping at the first
 * mistake with a message in error. A repeated option overwrites the earlier value.
 */
#include "options.h"

#include <charconv>

const char* const kServerUsage =
    "usage: services_server [--port N] [--data DIR]\n"
    "Serves the game's online services on 127.0.0.1 from a folder.\n"
    "  --port N    the port to listen on; 0 (the default) lets the system choose a free one\n"
    "  --data DIR  the folder served from: config/, pictures/, and installs.log written there\n"
    "              (default: the current folder)\n"
    "  --help      this text\n"
    "Prints 'services_server listening on 127.0.0.1:PORT' once listening; SIGTERM or SIGINT stops it.\n";

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            // Parsing goes on after --help, so a bad option later in the line still fails.
            options.help = true;
            continue;
        }
        if (arg != "--port" && arg != "--data") {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            *error = arg + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like: "--data --port" names a folder "--port".
        const std::string& value = args[++i];
        if (arg == "--data") {
            options.data = value;
            continue;
        }
        // from_chars stops at the first character that is no digit, so "80x" parses as 80 and only
        // the end check refuses it. An empty value fails through ec.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.port);
        if (ec != std::errc() || end != value.data() + value.size() || options.port < 0 || options.port > 65535) {
            *error = "--port takes a number from 0 to 65535, not " + value;
            return std::nullopt;
        }
    }
    return options;
}
