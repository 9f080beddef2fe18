// The program's entry point: everything lives in the application layer.
#include "app/shell/main_block.h"

int main(int argc, char** argv) { return lecterna::RunMain(argc, argv); }
