/*
 * Looks at a store file from outside the test's own code, by running a helper program on it or by
 * searching the kernel's lock table. PeerGet and PeerSet share RunPeer, which blocks until the
 * helper has ended. Failing to start it and a non-zero exit both come back as nullopt.
 */
#include "tests/support/StorePeer.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pa::test {

namespace {
// Runs the peer program with args, returns its standard output, or nothing when it failed.
std::optional<std::string> RunPeer(std::vector<std::string> args) {
    args.insert(args.begin(), PA_STORE_PEER);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output copied from the test process; 127
        // reaches the parent as a failure.
        _exit(127);
    }
    // While the parent holds this write end open, read never reports the end and the loop below
    // would hang.
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}
} // namespace

std::optional<int> PeerGet(const std::filesystem::path& path, const std::string& key) {
    const auto text = RunPeer({path.string(), "get", key});
    if (!text || text->starts_with("missing")) return std::nullopt;
    // stoi stops at the newline the program prints, so "42\n" gives 42.
    return std::stoi(*text);
}

bool PeerSet(const std::filesystem::path& path, const std::string& key, int value) {
    return RunPeer({path.string(), "set", key, std::to_string(value)}).has_value();
}

bool HoldsLock(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string pid = std::to_string(::getpid());
    const std::string inode = std::to_string(info.st_ino);
    for (std::string line; std::getline(locks, line);) {
        // "1: POSIX  ADVISORY  READ 4711 08:01:123456 128 128"
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, device;
        fields >> number >> kind >> mode >> access >> owner >> device;
        // The inode follows the last colon, so "08:01:123456" gives "123456".
        if (kind == "POSIX" && owner == pid && device.substr(device.rfind(':') + 1) == inode)
            return true;
    }
    return false;
}

} // namespace pa::test
