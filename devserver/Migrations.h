#pragma once

#include <vector>

#include "devserver/Database.h"

namespace velloran::devserver {

// Every schema step of the server's database, in order. A new table comes as a new step with the
// next version number at the end; a step that has shipped is never edited.
const std::vector<Migration>& schemaMigrations();

}  // namespace velloran::devserver
