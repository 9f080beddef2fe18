#pragma once
// Helpers of the reliability tests: a fresh folder per test (removed with its content, permissions given
// back first), byte files, a book file from its sections, and the message reports of chapters.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lecterna::safety {

class TScratch {
public:
    TScratch() {
        char name[] = "/tmp/lecterna-safety-XXXXXX";
        char* made = ::mkdtemp(name);
        path_ = made ? made : "";
    }
    ~TScratch() {
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0700);
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes bytes to name (sub-folders made as needed); returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a book file: a "BOOK" section with bookKeys (CR LF separated "key=value" lines, may be
// empty), then one section per chapter with its FILE.
inline std::string BookText(std::string_view bookKeys, const std::vector<std::pair<std::string, std::string>>& chapters) {
    std::string text = "[BOOK]\r\n" + std::string(bookKeys);
    for (const auto& [title, file] : chapters) text += "[" + title + "]\r\nFILE=" + file + "\r\nShow=on\r\n";
    return text;
}

}  // namespace lecterna::safety
