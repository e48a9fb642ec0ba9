#pragma once

// The app's JSON value type; kept for code that included it before the JSON layer existed.
#include "platform/json/Json.h"
