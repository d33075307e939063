#pragma once
// The project's services_server, started for a test on a free loopback port and stopped when
// the test ends, with a plain blocking HTTP call for setting it up and reading its counts.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ServerReply {
    int status = 0;  // 0 when no answer came
    std::string contentType;
    std::string body;
};

// What a run of the server binary printed, for runs that end by themselves (--help, errors).
struct ServerRun {
    int exitCode = -1;
    std::string out;
};
ServerRun RunServerBinary(const std::vector<std::string>& args);

class LocalServer {
public:
    // Serves from data, or from a fresh temporary folder (removed afterwards) when empty.
    // Throws std::runtime_error when the server does not say it is listening.
    explicit LocalServer(std::filesystem::path data = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const { return port_; }
    const std::filesystem::path& DataDir() const { return data_; }
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // Writes a file under the data folder (folders made as needed).
    void WriteData(const std::string& relativePath, const std::string& content) const;

    // A request straight over a socket, bounded by a few seconds; path is sent as given.
    ServerReply Fetch(const std::string& method, const std::string& path, const std::string& body = {}) const;
    void SetFault(const std::string& path, const std::string& fault) const;
    // A "dd-MM-yyyy#HH:mm:ss" time, or nullopt for the real clock.
    void SetClock(const std::optional<std::string>& time) const;
    int Hits(const std::string& path) const;

    // Sends SIGTERM and waits (SIGKILL after a bound); the exit code, or -1 when it had to be
    // killed. The destructor does this when it has not been done.
    int Stop();

private:
    std::filesystem::path data_;
    bool ownsData_ = false;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
