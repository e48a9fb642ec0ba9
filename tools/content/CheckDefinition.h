#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace velloran::content {

// velloran-content check-definition FILE [--config SETTINGS]: reads a game definition with the
// app's own reader (a ".bin" file is deciphered with the deployment's game-definition key) and
// prints every fault, one per line, to `err`; exit status 1 when there is any, else "ok" on `out`
// and 0. Status 2 for a wrong command line or unreadable settings.
int checkDefinition(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace velloran::content
