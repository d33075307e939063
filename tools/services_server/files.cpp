/*
 * Checks names before they are joined to a folder, and answers requests with whole files read into
 * memory.
 */
#include "files.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

bool IsPlainName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails too; slashes fail the letter test below.
    if (name.empty() || name.find("..") != std::string::npos || name == ".") return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

void ServeFile(httplib::Response& res, const std::filesystem::path& file, const std::string& contentType) {
    std::ifstream in(file, std::ios::binary);
    // Some platforms let a folder open as a stream, hence the second test.
    if (!in || !std::filesystem::is_regular_file(file)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), contentType);
}
