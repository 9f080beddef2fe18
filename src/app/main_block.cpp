#include "app/main_block.h"

namespace lecterna {

int RunMain(int /*argc*/, char** /*argv*/) { return 0; }

}  // namespace lecterna
