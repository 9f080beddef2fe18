#pragma once
// The deterministic benchmark corpus: English-like words with commas, lines of 20 to 200 bytes ended by
// CR LF, about 5 % of them empty. A fixed-seed generator makes the same bytes on every machine and run.
#include <cstdint>
#include <cstdio>
#include <string>

namespace lecterna::bench {

// A fixed-seed linear congruential generator.
struct TLcg {
    std::uint64_t state = 0x5DEECE66DULL;
    std::uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

// Appends one corpus line (with its CR LF) to line, which is cleared first.
inline void MakeCorpusLine(TLcg& rng, std::string& line) {
    static const char* const kWords[] = {
        "the",    "book",   "chapter", "reader", "of",   "and",   "a",       "window", "printer", "margin",
        "page",   "line",   "text",    "search", "menu", "to",    "is",      "with",   "viewer",  "in",
        "file",   "setting", "index",  "title",  "for",  "shows", "between", "every",  "words",   "paper",
        "documentation", "keyboard", "screen", "quickly", "open", "close", "read", "when", "where", "which"};
    line.clear();
    if (rng.Next() % 20 != 0) {
        const std::size_t length = 20 + rng.Next() % 181;
        while (line.size() < length) {
            if (!line.empty()) line += rng.Next() % 8 == 0 ? ", " : " ";
            line += kWords[rng.Next() % (sizeof kWords / sizeof kWords[0])];
        }
        line.resize(length);
    }
    line += "\r\n";
}

// Writes at least bytes bytes of corpus (whole lines) to path. False when the file cannot be written.
inline bool WriteCorpus(const std::string& path, std::int64_t bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    TLcg rng;
    std::string line, block;
    std::int64_t written = 0;
    bool ok = true;
    while (ok && written < bytes) {
        block.clear();
        while (block.size() < (1u << 20) && written + static_cast<std::int64_t>(block.size()) < bytes) {
            MakeCorpusLine(rng, line);
            block += line;
        }
        ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
        written += static_cast<std::int64_t>(block.size());
    }
    return std::fclose(out) == 0 && ok;
}

}  // namespace lecterna::bench
