#pragma once
// The deterministic benchmark corpora; a fixed-seed generator makes the same bytes on every machine and run.
// The synthetic one: English-like words with commas, lines of 20 to 200 bytes ended by CR LF, about 5 % of
// them empty. The documentation one is shaped like the texts under /usr/share/doc: LF line ends, prose
// paragraphs of 1 to 12 lines filled to 64 to 79 bytes, headings, indented examples and lists, a blank line
// between blocks; wrapped to 60 its display lines average about 31 bytes, as real documentation does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lecterna::bench {

// The corpus size the benchmarks use: LECTERNA_BENCH_MB megabytes, 100 by default.
inline std::int64_t CorpusBytes() {
    const char* mb = std::getenv("LECTERNA_BENCH_MB");
    std::int64_t n = mb ? std::atoll(mb) : 100;
    return (n > 0 ? n : 100) * 1000 * 1000;
}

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
        "the",           "book",     "chapter", "reader",  "of",   "and",   "a",       "window", "printer", "margin",
        "page",          "line",     "text",    "search",  "menu", "to",    "is",      "with",   "viewer",  "in",
        "file",          "setting",  "index",   "title",   "for",  "shows", "between", "every",  "words",   "paper",
        "documentation", "keyboard", "screen",  "quickly", "open", "close", "read",    "when",   "where",   "which"};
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

inline const char* DocsWord(TLcg& rng) {
    // Now and then a word beyond ASCII, as in the names, dashes and quotes of real documentation: about one
    // byte in 700 there.
    static const char* const kWide[] = {
        "M\xC3\xBCller", "Fran\xC3\xA7ois", "\xE2\x80\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D",
        "na\xC3\xAFve",  "caf\xC3\xA9",     "\xC2\xA9",     "Jos\xC3\xA9"};
    if (rng.Next() % 300 == 0) return kWide[rng.Next() % (sizeof kWide / sizeof kWide[0])];
    static const char* const kWords[] = {"the",
                                         "of",
                                         "to",
                                         "and",
                                         "a",
                                         "in",
                                         "is",
                                         "it",
                                         "for",
                                         "that",
                                         "as",
                                         "with",
                                         "be",
                                         "on",
                                         "not",
                                         "this",
                                         "are",
                                         "or",
                                         "by",
                                         "file",
                                         "you",
                                         "can",
                                         "if",
                                         "from",
                                         "an",
                                         "which",
                                         "option",
                                         "program",
                                         "used",
                                         "when",
                                         "will",
                                         "system",
                                         "default",
                                         "value",
                                         "should",
                                         "may",
                                         "package",
                                         "version",
                                         "user",
                                         "command",
                                         "directory",
                                         "license",
                                         "software",
                                         "must",
                                         "see",
                                         "GNU",
                                         "Debian",
                                         "manual",
                                         "output",
                                         "input",
                                         "library",
                                         "each",
                                         "set",
                                         "all",
                                         "configuration",
                                         "documentation",
                                         "distribution",
                                         "copyright",
                                         "permission",
                                         "following",
                                         "example",
                                         "terms",
                                         "under",
                                         "source",
                                         "code",
                                         "support",
                                         "changes",
                                         "release",
                                         "new",
                                         "use"};
    return kWords[rng.Next() % (sizeof kWords / sizeof kWords[0])];
}

// Appends words to line until it holds at least length bytes (a word may run past it).
inline void FillWords(TLcg& rng, std::string& line, std::size_t length) {
    const std::size_t start = line.size();
    while (line.size() - start < length) {
        if (line.size() > start) line += rng.Next() % 10 == 0 ? ", " : " ";
        line += DocsWord(rng);
    }
    if (rng.Next() % 4 == 0) line += '.';
}

// Appends one block of the documentation corpus and the blank line after it to out.
inline void MakeDocsBlock(TLcg& rng, std::string& out) {
    const std::uint32_t kind = rng.Next() % 100;
    if (kind < 46) {  // a prose paragraph, its lines filled to a right margin between 64 and 79
        const std::uint32_t lines = 1 + rng.Next() % 12;
        const std::size_t margin = 64 + rng.Next() % 16;
        const bool indented = rng.Next() % 3 == 0;
        for (std::uint32_t i = 0; i < lines; ++i) {
            if (indented) out += "   ";
            FillWords(rng, out, i + 1 == lines ? 8 + rng.Next() % margin : margin - 8 - rng.Next() % 6);
            out += '\n';
        }
    } else if (kind < 62) {  // a heading, sometimes underlined
        std::string heading;
        FillWords(rng, heading, 6 + rng.Next() % 24);
        out += heading;
        out += '\n';
        if (rng.Next() % 2 == 0) out += std::string(heading.size(), rng.Next() % 2 ? '=' : '-') + "\n";
    } else if (kind < 82) {  // an indented example: short lines, some deeper
        const std::uint32_t lines = 2 + rng.Next() % 10;
        for (std::uint32_t i = 0; i < lines; ++i) {
            out += rng.Next() % 5 == 0 ? "\t" : "    ";
            if (rng.Next() % 4 == 0) out += "    ";
            FillWords(rng, out, 4 + rng.Next() % 30);
            out += '\n';
        }
    } else {  // a list, its items running on to indented lines
        const std::uint32_t items = 2 + rng.Next() % 7;
        for (std::uint32_t i = 0; i < items; ++i) {
            out += rng.Next() % 2 ? "  * " : " - ";
            FillWords(rng, out, 10 + rng.Next() % 60);
            out += '\n';
            if (rng.Next() % 3 == 0) {
                out += "    ";
                FillWords(rng, out, 10 + rng.Next() % 50);
                out += '\n';
            }
        }
    }
    out += '\n';
}

// Writes at least bytes bytes of corpus (whole lines) to path: the synthetic one, or the documentation one
// when docs is set. False when the file cannot be written.
inline bool WriteCorpus(const std::string& path, std::int64_t bytes, bool docs = false) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    TLcg rng;
    std::string line, block;
    std::int64_t written = 0;
    bool ok = true;
    while (ok && written < bytes) {
        block.clear();
        while (block.size() < (1u << 20) && written + static_cast<std::int64_t>(block.size()) < bytes) {
            if (docs) {
                MakeDocsBlock(rng, block);
                continue;
            }
            MakeCorpusLine(rng, line);
            block += line;
        }
        ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
        written += static_cast<std::int64_t>(block.size());
    }
    return std::fclose(out) == 0 && ok;
}

}  // namespace lecterna::bench
