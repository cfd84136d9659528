// A libFuzzer target for one feed, named by PA_FEED at compile time (see CMakeLists.txt).
#include "fuzz/Feeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pa::fuzz::Feed(PA_FEED, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
