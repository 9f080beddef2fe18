#include "print/program_message.h"

#include "objects/cp437_text.h"

namespace lecterna {
namespace {

constexpr std::size_t kMaxSaid = 200;  // the most of what a program said that a box shows

}  // namespace

std::string ProgramMessageLine(std::string_view said) {
    std::string text = Utf8ToCp437(said), out;
    for (char c : text) {
        bool blank = static_cast<unsigned char>(c) < 0x20 || c == ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > kMaxSaid) out = out.substr(0, kMaxSaid - 3) + "...";
    return out;
}

}  // namespace lecterna
