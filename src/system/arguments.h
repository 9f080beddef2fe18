#pragma once
// The command-line arguments as the program sees them. main stores the process's arguments once with
// SetArguments; tests replace them (TArgumentsScope) to run start-up with any command line.
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

class TArguments {
public:
    TArguments() = default;
    // Copies argv[0 .. argc-1]; argv[0] is the program name. A null argv or entry reads as empty.
    TArguments(int argc, const char* const* argv);
    // The arguments after the program name, in order.
    explicit TArguments(std::vector<std::string> params, std::string programName = "lecterna");

    // The number of arguments after the program name.
    int ParamCount() const { return static_cast<int>(params_.size()); }
    // 0 gives the program name, 1 .. ParamCount the arguments; any other index gives "".
    std::string_view ParamStr(int index) const;
    // The arguments after the program name, first at [0].
    const std::vector<std::string>& Params() const { return params_; }
    const std::string& ProgramName() const { return program_; }

private:
    std::string program_;
    std::vector<std::string> params_;
};

// The process's arguments: empty until SetArguments.
const TArguments& Arguments();
void SetArguments(TArguments args);

// Replaces the process's arguments for a scope, for tests.
class TArgumentsScope {
public:
    explicit TArgumentsScope(TArguments args);
    ~TArgumentsScope();
    TArgumentsScope(const TArgumentsScope&) = delete;
    TArgumentsScope& operator=(const TArgumentsScope&) = delete;

private:
    TArguments saved_;
};

}  // namespace lecterna
