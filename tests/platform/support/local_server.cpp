/*
 * Runs the server binary as a child process and reaches it two ways: a pipe on its stdout during
 * start-up, then short HTTP requests over loopback. The constructor learns the port from the first
 * line the child prints, so the requests depend on that line having been parsed. SetFault,
 * SetClock and Hits are built on Fetch, which opens a new connection for each call. Stop and
 * RunServerBinary both reap the child, waiting within a bound before they resort to SIGKILL.
 */
#include "local_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartBound = std::chrono::seconds(10);
constexpr auto kStopBound = std::chrono::seconds(5);
constexpr int kFetchSeconds = 5;

// Starts the server binary with its stdout on a pipe; the pid, and the pipe's read end in out.
pid_t Spawn(const std::vector<std::string>& args, int* out) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 below makes a copy without
    // that flag, so only its stdout stays connected.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("services_server: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> all{SERVICES_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so all must not change or go away before the spawn.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, SERVICES_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    // The parent must close its own write end, or the reader would never see end of file after the
    // child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawn returns the error number itself instead of setting errno, and on failure there
    // is no child to reap.
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error(std::string("cannot start ") + SERVICES_SERVER_BINARY);
    }
    *out = fds[0];
    return pid;
}

// Reads up to a newline (or to the end when untilLine is false), bounded by the deadline.
std::string ReadPipe(int fd, bool untilLine, Clock::time_point deadline) {
    std::string text;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A remainder under a millisecond rounds to 0 and a passed deadline gives a negative one,
        // which would make poll wait forever; both become 1. A timeout or an interrupted poll goes
        // back to the deadline check.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(1, left))) <= 0) continue;
        char c;
        // End of file or a read error ends the text; whatever was read so far is still returned.
        if (::read(fd, &c, 1) != 1) break;
        text += c;
        if (untilLine && c == '\n') break;
    }
    return text;
}

// The exit code once the process ends within the bound, or nullopt.
std::optional<int> WaitExit(pid_t pid, std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    while (true) {
        int status = 0;
        // Death by a signal is reported as a shell does: 128 plus the signal number, so SIGTERM
        // (15) gives 143.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Finds a header whatever its case in the reply, but name itself must be lower case. The leading
// line break in the search keeps it from matching inside another header; the 3 skips that break's
// two characters and the colon. For the last header the second find returns npos, and substr then
// runs to the end.
std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    auto start = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(start, head.find("\r\n", start) - start);
}

// Quotes the text for JSON, escaping only quotes and backslashes: a"b becomes "a\"b". Control
// characters pass through unchanged, so callers must not hand any in.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Collects output until the child closes its stdout or 10 seconds pass, then allows 5 more for the
// exit. A child that has to be killed leaves exitCode at -1, with the output read so far kept.
ServerRun RunServerBinary(const std::vector<std::string>& args) {
    int out = -1;
    const pid_t pid = Spawn(args, &out);
    ServerRun run;
    run.out = ReadPipe(out, false, Clock::now() + kStartBound);
    ::close(out);
    if (auto code = WaitExit(pid, kStopBound)) {
        run.exitCode = *code;
    } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return run;
}

LocalServer::LocalServer(std::filesystem::path data) : data_(std::move(data)) {
    if (data_.empty()) {
        data_ = std::filesystem::temp_directory_path() /
                ("services_server_" + std::to_string(::getpid()) + "_" + std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(data_);
        ownsData_ = true;
    }
    int out = -1;
    // Port 0 leaves the choice of a free port to the system, so tests running side by side do not
    // collide; the real number comes back in the printed line.
    pid_ = Spawn({"--port", "0", "--data", data_.string()}, &out);
    const std::string line = ReadPipe(out, true, Clock::now() + kStartBound);
    ::close(out);
    const std::string prefix = "services_server listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ <= 0) {
        // The destructor does not run when a constructor throws, so the child has to be stopped
        // here.
        Stop();
        throw std::runtime_error("services_server did not say it was listening; it printed: '" + line + "'");
    }
}

LocalServer::~LocalServer() {
    Stop();
    if (ownsData_) {
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
}

int LocalServer::Stop() {
    if (pid_ <= 0) return -1;
    const pid_t pid = pid_;
    // Forgetting the pid first makes a second Stop, such as the destructor's, return -1 without
    // signalling a process id that may have been reused.
    pid_ = -1;
    ::kill(pid, SIGTERM);
    if (auto code = WaitExit(pid, kStopBound)) return *code;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

std::string LocalServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void LocalServer::WriteData(const std::string& relativePath, const std::string& content) const {
    const std::filesystem::path file = data_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

ServerReply LocalServer::Fetch(const std::string& method, const std::string& path, const std::string& body) const {
    ServerReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply;
    // The limit applies to each blocking socket call, not to the exchange as a whole.
    timeval bound{kFetchSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // HTTP/1.0 with Connection: close lets the end of the stream mark the end of the body, so
        // the loop below needs no length or chunk parsing.
        const std::string request = method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                                    "\r\nConnection: close\r\n" +
                                    "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\n\r\n" + body;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char chunk[4096];
            ssize_t n;
            while ((n = ::recv(fd, chunk, sizeof chunk, 0)) > 0) response.append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    const auto headEnd = response.find("\r\n\r\n");
    // A failed connection, a short send or an incomplete head all end up here, with status still
    // 0.
    if (response.rfind("HTTP/", 0) != 0 || headEnd == std::string::npos) return reply;
    const std::string head = response.substr(0, headEnd);
    // The status follows the first space: "HTTP/1.0 200 OK" gives 200.
    reply.status = std::atoi(head.c_str() + head.find(' ') + 1);
    reply.contentType = Header(head, "content-type");
    reply.body = response.substr(headEnd + 4);
    return reply;
}

void LocalServer::SetFault(const std::string& path, const std::string& fault) const {
    const ServerReply r = Fetch("POST", "/control/fault", "{\"path\": " + JsonString(path) + ", \"fault\": " + JsonString(fault) + "}");
    // Throwing here stops a test from going on without the fault it asked for.
    if (r.status != 200) throw std::runtime_error("services_server refused fault " + fault + " for " + path + ": " + r.body);
}

void LocalServer::SetClock(const std::optional<std::string>& time) const {
    const ServerReply r = Fetch("POST", "/control/clock", "{\"time\": " + (time ? JsonString(*time) : "null") + "}");
    if (r.status != 200) throw std::runtime_error("services_server refused the clock " + time.value_or("null") + ": " + r.body);
}

// The path goes into the query unescaped. A result of -1 means the request failed, which keeps it
// distinct from 0 hits.
int LocalServer::Hits(const std::string& path) const {
    const ServerReply r = Fetch("GET", "/control/hits?path=" + path);
    return r.status == 200 ? std::atoi(r.body.c_str()) : -1;
}

}  // namespace testing_support
