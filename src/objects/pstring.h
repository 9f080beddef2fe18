#pragma once
// PString: a heap string of at most 255 bytes, a length byte followed by the bytes, allocated at exact size
// from the heap budget. An empty string is held as nullptr; every reader treats nullptr as empty.
#include <string>
#include <string_view>

namespace lecterna {

using PString = char*;

inline constexpr std::size_t kMaxStringLength = 255;

// A new PString of s, cut to 255 bytes; nullptr for an empty s or when the heap budget refuses.
PString NewStr(std::string_view s);

// Frees a PString of NewStr; nullptr is ignored.
void DisposeStr(PString p);

// The bytes of p, empty for nullptr. Valid while p lives.
inline std::string_view StrView(const char* p) {
    if (!p) return {};
    return {p + 1, static_cast<unsigned char>(p[0])};
}

// Cuts s to at most max bytes.
inline std::string CutStr(std::string_view s, std::size_t max = kMaxStringLength) {
    return std::string(s.substr(0, max));
}

}  // namespace lecterna
