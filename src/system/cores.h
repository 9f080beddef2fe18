#pragma once
// The processors this process may run on: its affinity set (what taskset or a container grants), not every
// processor of the machine. At least 1.
namespace lecterna {

int UsableCores();

}  // namespace lecterna
