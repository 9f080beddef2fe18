/*
 * Keeps one process-wide set of program arguments, which Arguments reads, SetArguments replaces
 * and TArgumentsScope swaps out until it is destroyed.
 */
#include "system/arguments.h"

#include <utility>

namespace lecterna {
namespace {

TArguments& Current() {
    static TArguments args;
    return args;
}

}  // namespace

TArguments::TArguments(int argc, const char* const* argv) {
    if (!argv || argc <= 0) return;
    program_ = argv[0] ? argv[0] : "";
    for (int i = 1; i < argc; ++i) params_.emplace_back(argv[i] ? argv[i] : "");
}

TArguments::TArguments(std::vector<std::string> params, std::string programName)
    : program_(std::move(programName)), params_(std::move(params)) {}

// Parameters start at 1, after the program name, so ParamStr(2) reads params_[1]; an index out of
// range gives an empty view.
std::string_view TArguments::ParamStr(int index) const {
    if (index == 0) return program_;
    if (index < 1 || index > ParamCount()) return {};
    return params_[static_cast<std::size_t>(index - 1)];
}

const TArguments& Arguments() { return Current(); }
void SetArguments(TArguments args) { Current() = std::move(args); }

// saved_ takes the old set before the new one overwrites it.
TArgumentsScope::TArgumentsScope(TArguments args) : saved_(std::move(Current())) { Current() = std::move(args); }
TArgumentsScope::~TArgumentsScope() { Current() = std::move(saved_); }

}  // namespace lecterna
