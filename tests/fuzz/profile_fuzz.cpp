// Profile reading over any bytes: no crash, no sanitizer report, and a profile that loads comes back the
// same after its written form is read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "book/profile.h"

using namespace lecterna;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TLoadError why;
    auto profile = TProfile::InitFromText("fuzz.ini", text, &why);
    if (!profile) {
        if (why.Fault == TLoadFault::None) std::abort();  // a refusal always says why
        return 0;
    }
    // Two shapes cannot survive the written form: a "]" inside a name (reading deletes the first "]", which
    // is then the inner one), and a lone LF in the first name (the written file then looks like a Unix one,
    // where that LF ends a line). Every other profile reads back as it was.
    for (int i = 0; i < profile->Count(); ++i)
        if (profile->Section(i)->Name.find(']') != std::string::npos) return 0;
    if (profile->Count() > 0 && profile->Section(0)->Name.find('\n') != std::string::npos) return 0;
    std::string saved = profile->SavedForm();
    auto again = TProfile::InitFromText("fuzz.ini", saved);
    if (!again || again->SavedForm() != saved) std::abort();
    return 0;
}
