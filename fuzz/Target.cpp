// The one libFuzzer program of every feed. It is run through a link named fuzz_<feed> (see
// CMakeLists.txt) and takes the feed from that name, so a crash file is replayed with the same
// command that found it, and the sanitizer build of the whole program is linked once, not seven
// times.
#include "fuzz/Feeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string g_feed;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string_view self = *argc > 0 ? (*argv)[0] : "";
    if (auto slash = self.rfind('/'); slash != std::string_view::npos) {
        self.remove_prefix(slash + 1);
    }
    constexpr std::string_view kPrefix = "fuzz_";
    if (self.starts_with(kPrefix)) {
        self.remove_prefix(kPrefix.size());
    }
    for (const char* name : pa::fuzz::kFeedNames) {
        if (self == name) {
            g_feed = name;
            return 0;
        }
    }
    std::fprintf(stderr, "fuzz: run me as fuzz_<feed>, one of:");
    for (const char* name : pa::fuzz::kFeedNames) {
        std::fprintf(stderr, " fuzz_%s", name);
    }
    std::fprintf(stderr, "\n");
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pa::fuzz::Feed(g_feed, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
