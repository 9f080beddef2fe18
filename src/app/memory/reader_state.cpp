#include "app/memory/reader_state.h"

#include <algorithm>
#include <charconv>

#include "book/profile.h"
#include "book/safe_file.h"
#include "system/file_write.h"
#include "system/program_files.h"

namespace lecterna {

namespace {

bool gEnabled = false;

constexpr std::size_t kMaxValue = 255;

std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        if (c < 0x20 || c == 0x7F || c == '%' || c == '[' || c == ']' || edgeBlank) {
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
    out += "\r\n";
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
            for (int e = 0; e < section->Count(); ++e) {
                PProfileEntry entry = section->Entry(e);
                if (!entry || entry->Key != "Text" || !Decode(entry->Value, decoded) || decoded.empty()) continue;
                if (state.SearchTexts.size() < 255) state.SearchTexts.push_back(decoded);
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
    std::string out = "[Search]\r\n";
    for (const std::string& text : state.SearchTexts) AddLine(out, "Text", Encode(text));
    for (const TReaderState::TBookState& book : state.Books) {
        std::string path = Encode(book.Path);
        if (path.size() > kMaxValue) continue;  // a path this long is not remembered
        out += "\r\n[Book]\r\n";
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

TReaderState LoadReaderState() {
    if (!gEnabled) return {};
    std::string path = ReaderStatePath();
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text) || text.size() > kMaxStateFileSize) return {};
    return ParseReaderState(text);
}

bool SaveReaderState(const TReaderState& state) {
    if (!gEnabled) return false;
    std::string folder = StateFolder();
    if (folder.empty() || !MakeFolders(folder)) return false;
    return ReplaceFileSafely(folder + "/state", FormatReaderState(state));
}

void EnableReaderState(bool on) { gEnabled = on; }

bool ReaderStateEnabled() { return gEnabled; }

}  // namespace lecterna
