#pragma once
// The temporary folder helper now lives in support/temp_dir.h, shared by every test folder; this header
// stays only for the tests that still include it by this name.
#include "support/temp_dir.h"
