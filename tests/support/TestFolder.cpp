#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace pa::test {

namespace {
// A test name with every character a file name may not hold, or that a shell would read,
// replaced by '_' (parameterised tests carry '/').
std::string Plain(std::string text) {
    for (char& c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!kept) c = '_';
    }
    return text;
}

std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "outside-a-test";
    return Plain(std::string(info->test_suite_name()) + "." + info->name());
}
} // namespace

TestFolder::TestFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string stem = "pa-" + std::to_string(::getpid()) + "-" + TestName();
    // A test may hold several folders at once; each gets the next free number.
    for (int n = 1;; ++n) {
        m_path = base / (stem + "-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::create_directory(m_path, error)) return;
        if (error)
            throw std::runtime_error("cannot make the test folder " + m_path.string() + ": " +
                                     error.message());
    }
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace pa::test
