#include "app/memory/reader_state.h"

#include <algorithm>
#include <charconv>

#include "book/profile.h"
#include "book/safe_file.h"
#include "book/search_text.h"
#include "objects/format.h"
#include "objects/utf8_text.h"
#include "system/file_write.h"
#include "system/files.h"
#include "system/own_files.h"
#include "system/program_files.h"

namespace lecterna {

namespace {

bool gEnabled = false;
bool gRefused = false;  // the folder or file was refused this run: nothing more is read or written

constexpr std::size_t kMaxValue = 255;

// The file is UTF-8: a byte that is not part of a UTF-8 character (a path's) is written as %XX too.
std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t utf8End = 0;  // the end of the UTF-8 character a byte belongs to
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        if (c >= 0x80 && i >= utf8End) {
            char32_t cp;
            const int n = DecodeUtf8Char(text.substr(i), cp);
            if (n > 0) utf8End = i + static_cast<std::size_t>(n);
        }
        if (c < 0x20 || c == 0x7F || c == '%' || c == '[' || c == ']' || edgeBlank || (c >= 0x80 && i >= utf8End)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for a value that is no encoding of ours.
bool Decode(std::string_view value, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        int hi = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
        int lo = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Six comma-separated integers; false unless exactly those.
bool ParseWindow(std::string_view value, TWindowState& w) {
    long long n[6];
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        std::size_t end = i < 5 ? value.find(',', at) : value.size();
        if (end == std::string_view::npos) return false;
        std::string_view part = value.substr(at, end - at);
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n[i]);
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
        if (n[i] < -100000 || n[i] > 0x7FFFFFFF) return false;
        at = end + 1;
    }
    if (n[0] < 1 || n[1] < 0) return false;
    w.Chapter = static_cast<int>(std::min<long long>(n[0], 100000));
    w.TopLine = static_cast<std::int32_t>(n[1]);
    w.AX = static_cast<int>(std::clamp<long long>(n[2], -10000, 10000));
    w.AY = static_cast<int>(std::clamp<long long>(n[3], -10000, 10000));
    w.BX = static_cast<int>(std::clamp<long long>(n[4], -10000, 10000));
    w.BY = static_cast<int>(std::clamp<long long>(n[5], -10000, 10000));
    return true;
}

void AddLine(std::string& out, std::string_view key, std::string_view value) {
    if (value.size() > kMaxValue) return;
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

}  // namespace

const std::vector<TWindowState>* TReaderState::FindBook(std::string_view path) const {
    for (const TBookState& b : Books)
        if (b.Path == path) return &b.Windows;
    return nullptr;
}

void TReaderState::SetBook(std::string_view path, std::vector<TWindowState> windows) {
    std::erase_if(Books, [&](const TBookState& b) { return b.Path == path; });
    if (windows.size() > kMaxRememberedWindows) windows.resize(kMaxRememberedWindows);
    Books.insert(Books.begin(), TBookState{std::string(path), std::move(windows)});
    if (Books.size() > kMaxRememberedBooks) Books.resize(kMaxRememberedBooks);
    if (std::find(Changed.begin(), Changed.end(), path) == Changed.end()) Changed.emplace_back(path);
}

TReaderState MergeReaderState(const TReaderState& disk, const TReaderState& ours) {
    TReaderState merged;
    merged.SearchTexts = ours.SearchTexts;
    for (std::size_t i = 0; i < ours.SearchTexts.size(); ++i) merged.SearchTags.push_back(ours.SearchTag(i));
    for (std::size_t i = 0; i < disk.SearchTexts.size(); ++i) {
        const std::string& text = disk.SearchTexts[i];
        if (merged.SearchTexts.size() < kMaxSearchTexts &&
            std::find(merged.SearchTexts.begin(), merged.SearchTexts.end(), text) == merged.SearchTexts.end()) {
            merged.SearchTexts.push_back(text);
            merged.SearchTags.push_back(disk.SearchTag(i));
        }
    }
    auto changed = [&](const std::string& path) {
        return std::find(ours.Changed.begin(), ours.Changed.end(), path) != ours.Changed.end();
    };
    for (const TReaderState::TBookState& book : ours.Books)
        if (changed(book.Path)) merged.Books.push_back(book);
    for (const TReaderState::TBookState& book : disk.Books)
        if (!changed(book.Path) && merged.Books.size() < kMaxRememberedBooks) merged.Books.push_back(book);
    if (merged.Books.size() > kMaxRememberedBooks) merged.Books.resize(kMaxRememberedBooks);
    return merged;
}

TReaderState ParseReaderState(std::string_view text) {
    TReaderState state;
    std::unique_ptr<TProfile> profile = TProfile::InitFromText("state", text);
    if (!profile) return state;
    std::string decoded;
    for (int s = 0; s < profile->Count(); ++s) {
        PProfileSection section = profile->Section(s);
        if (!section) continue;
        if (section->Name == "Search") {
            // An Options entry belongs to the text just before it; one with no text before is skipped.
            bool lastKept = false;
            for (int e = 0; e < section->Count(); ++e) {
                PProfileEntry entry = section->Entry(e);
                if (!entry) continue;
                if (entry->Key == "Options") {
                    unsigned tag = 0;
                    const std::string& v = entry->Value;
                    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), tag);
                    if (lastKept && ec == std::errc() && end == v.data() + v.size() && tag <= 0xFFFF)
                        state.SearchTags.back() = static_cast<std::uint16_t>(tag);
                    lastKept = false;
                    continue;
                }
                lastKept = false;
                if (entry->Key != "Text" || !Decode(entry->Value, decoded) || decoded.empty()) continue;
                if (state.SearchTexts.size() < kMaxSearchTexts) {
                    state.SearchTexts.push_back(SearchTextAsUtf8(decoded));  // an older file's may be code page 437
                    state.SearchTags.push_back(0);
                    lastKept = true;
                }
            }
        } else if (section->Name == "Book") {
            TReaderState::TBookState book;
            for (int e = 0; e < section->Count(); ++e) {
                PProfileEntry entry = section->Entry(e);
                if (!entry) continue;
                TWindowState w;
                if (entry->Key == "Path" && book.Path.empty() && Decode(entry->Value, decoded))
                    book.Path = decoded;
                else if (entry->Key == "Window" && ParseWindow(entry->Value, w) &&
                         book.Windows.size() < kMaxRememberedWindows)
                    book.Windows.push_back(w);
            }
            // Only absolute paths name a book, and the first section of a path wins.
            if (!book.Path.empty() && book.Path[0] == '/' && !state.FindBook(book.Path) &&
                state.Books.size() < kMaxRememberedBooks)
                state.Books.push_back(std::move(book));
        }
    }
    return state;
}

std::string FormatReaderState(const TReaderState& state) {
    std::string out = "[Search]\n";
    for (std::size_t i = 0; i < state.SearchTexts.size(); ++i) {
        AddLine(out, "Text", Encode(SearchTextAsUtf8(state.SearchTexts[i])));
        if (state.SearchTag(i) != 0) AddLine(out, "Options", std::to_string(state.SearchTag(i)));
    }
    for (const TReaderState::TBookState& book : state.Books) {
        std::string path = Encode(book.Path);
        if (path.size() > kMaxValue) continue;  // a path this long is not remembered
        out += "\n[Book]\n";
        AddLine(out, "Path", path);
        for (const TWindowState& w : book.Windows)
            AddLine(out, "Window",
                    std::to_string(w.Chapter) + "," + std::to_string(w.TopLine) + "," + std::to_string(w.AX) + "," +
                        std::to_string(w.AY) + "," + std::to_string(w.BX) + "," + std::to_string(w.BY));
    }
    return out;
}

std::string ReaderStatePath() {
    std::string folder = StateFolder();
    return folder.empty() ? std::string() : folder + "/state";
}

namespace {

// "Nothing is remembered in this run: /home/me/.local/state/lecterna belongs to another user."
std::string RefusalMessage(const TStatus& check, const std::string& path, bool folder) {
    const char* why = "";
    switch (check.Kind) {
        case TStatusKind::Link: why = "%s is a link"; break;
        case TStatusKind::WrongKind: why = folder ? "%s is not a folder" : "%s is not a regular file"; break;
        case TStatusKind::Foreign: why = "%s belongs to another user"; break;
        case TStatusKind::OthersWrite: why = "others may write to %s"; break;
        default: return {};
    }
    return FormatStr("Nothing is remembered in this run: " + std::string(why) + ".", {path});
}

// The file's state; a refusal sets gRefused and *told; a file too large is renamed out of the way.
bool ReadStateFile(const std::string& folder, TReaderState& state, std::string* told) {
    const std::string path = folder + "/state";
    std::string text;
    const TStatus check = ReadOwnFile(path, kMaxStateFileSize, text);
    if (check.Kind == TStatusKind::TooLarge) {
        const std::string aside = path + ".too-large";
        const bool moved = RenameFile(path, aside).Ok();
        if (told)
            *told = moved ? FormatStr("The state file %s was too large to read; it is kept as %s.", {path, aside})
                          : FormatStr("The state file %s is too large to read.", {path});
        return moved;
    }
    if (std::string why = RefusalMessage(check, path, false); !why.empty()) {
        gRefused = true;
        if (told) *told = why;
        return false;
    }
    if (check) state = ParseReaderState(text);
    return true;
}

// The state folder, made and checked; "" when it cannot be had (a refusal sets gRefused and *told).
std::string OpenStateFolder(std::string* told) {
    std::string folder = StateFolder();
    if (folder.empty()) return {};
    const TStatus check = PrepareOwnFolder(folder);
    if (check) return folder;
    if (std::string why = RefusalMessage(check, folder, true); !why.empty()) {
        gRefused = true;
        if (told) *told = why;
    }
    return {};
}

}  // namespace

TReaderState LoadReaderState(std::string* told) {
    if (told) told->clear();
    TReaderState state;
    if (!gEnabled || gRefused) return state;
    const std::string folder = OpenStateFolder(told);
    if (!folder.empty()) ReadStateFile(folder, state, told);
    return state;
}

bool SaveReaderState(const TReaderState& state) {
    if (!gEnabled || gRefused) return false;
    const std::string folder = OpenStateFolder(nullptr);
    if (folder.empty()) return false;
    // Read, merged and written under the lock, so two instances that quit at once both keep theirs.
    TOwnLock lock;
    lock.Lock(folder + "/state.lock");
    TReaderState disk;
    if (!ReadStateFile(folder, disk, nullptr)) return false;
    TReaderState merged = MergeReaderState(disk, state);
    // A book or text that is gone has no place to come back to, whoever remembered it.
    std::erase_if(merged.Books, [](const TReaderState::TBookState& b) { return !PathExists(b.Path); });
    return ReplaceOwnFile(folder + "/state", FormatReaderState(merged)).Ok();
}

void EnableReaderState(bool on) {
    gEnabled = on;
    gRefused = false;
}

bool ReaderStateEnabled() { return gEnabled; }

}  // namespace lecterna
