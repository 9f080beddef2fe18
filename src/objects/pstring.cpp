/*
 * Builds and frees length-prefixed strings. DisposeStr works out the block size from the length
 * byte, so that byte must keep its value while the string lives.
 */
#include "objects/pstring.h"

#include <cstring>

#include "objects/heap.h"

namespace lecterna {

PString NewStr(std::string_view s) {
    if (s.empty()) return nullptr;
    if (s.size() > kMaxStringLength) s = s.substr(0, kMaxStringLength);
    auto* p = static_cast<char*>(MemAlloc(s.size() + 1));
    if (!p) return nullptr;
    p[0] = static_cast<char>(static_cast<unsigned char>(s.size()));
    std::memcpy(p + 1, s.data(), s.size());
    return p;
}

void DisposeStr(PString p) {
    if (p) MemFree(p, static_cast<unsigned char>(p[0]) + 1u);
}

}  // namespace lecterna
