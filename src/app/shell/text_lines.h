#pragma once
// Lines made in the program (help, the print preview) as a line collection a chapter viewer can own.
#include <memory>
#include <string>
#include <vector>

#include "collections/huge_collection.h"

namespace lecterna {

// A collection holding a copy of each line (cut to 255 bytes; an empty line is held as nullptr). Empty
// when memory is refused.
std::unique_ptr<THugeCollection> MakeTextLines(const std::vector<std::string>& lines);

}  // namespace lecterna
