#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace lecterna::testing {

class TTempFolder {
public:
    TTempFolder() {
        char name[] = "/tmp/lecterna-book-XXXXXX";
        char* made = ::mkdtemp(name);
        path_ = made ? made : "";
    }
    ~TTempFolder() {
        std::error_code ec;
        // Give back write permission first, so a test that took it away cannot keep its files.
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0700);
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes bytes to name (relative to the folder, sub-folders made as needed); returns the full path.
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

}  // namespace lecterna::testing
