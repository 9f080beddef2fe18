#pragma once
// The print spooler's command runs through the system's process runner, within this time limit.
#include "system/process.h"

namespace lecterna {

// How long the spooler's command may take before it is stopped and counted as failed.
inline constexpr int kSpoolerTimeoutMs = 60000;

}  // namespace lecterna
