#pragma once
// Where the service layer's requests go. Addresses in the scenes and documents that start with
// "/" are paths on the services server: its address is a per-build setting (the start-up
// scene's `PluginManager.servicesAddress`), replaced by the game's --services option. With no
// address the services run offline on the packaged documents.

#include <string>

struct ServicesAddress {
    // Set by the command line; wins over the scene's setting.
    static inline std::string override_;
    static inline std::string fromScene_;

    static const std::string& Base() { return override_.empty() ? fromScene_ : override_; }
    // The full address for a path on the server, or the address itself when it is one; empty
    // when it is a path and there is no server.
    static std::string Resolve(const std::string& address) {
        if (address.empty() || address.front() != '/') return address;
        return Base().empty() ? std::string() : Base() + address;
    }
};
