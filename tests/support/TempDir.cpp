/*
 * Makes a randomly named directory under the system's temporary folder and deletes its tree on
 * destruction.
 */
#include "tests/support/TempDir.h"

#include <random>
#include <system_error>

namespace velloran::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false for a name already taken, so a collision draws another
    // number.
    do {
        path_ = base / ("velloran-test-" + std::to_string(rd()));
    } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace velloran::test
