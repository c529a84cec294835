#pragma once
// The HTTP connection list's rows (pipeline/core/ConnectionRows.h) and how long one is shown.

#include "pipeline/core/ConnectionRows.h"

// Rows older than this many days are dropped by the expiry pass.
constexpr double kConnectionRowLifetime = 0.0003472;
