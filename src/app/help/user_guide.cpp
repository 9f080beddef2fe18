#include "app/help/user_guide.h"

#include "system/files.h"
#include "system/path.h"
#include "system/program_files.h"

namespace lecterna {

namespace {

constexpr char kGuideBook[] = "guide.bk";

std::string& FirstFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

void SetFirstUserGuideFolder(const std::string& folder) { FirstFolder() = folder; }

std::string UserGuideFolder() {
    std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : NormalizePath(FSplit(exe).Dir + "../share/lecterna/guide/");
}

std::string FindUserGuide() {
    std::string exe = ExecutablePath();
    std::string dir = exe.empty() ? std::string() : FSplit(exe).Dir;
    std::string first = FirstFolder().empty() ? std::string() : NormalizePath(FirstFolder() + "/") + kGuideBook;
    std::string places[] = {
        first,
        dir.empty() ? std::string() : NormalizePath(dir + "../share/lecterna/guide/") + kGuideBook,
        dir.empty() ? std::string() : dir + "guide/" + kGuideBook,
        std::string(LECTERNA_DATA_DIR "/lecterna/guide/") + kGuideBook,
    };
    for (const std::string& place : places)
        if (!place.empty() && IsRegularFile(place)) return place;
    return {};
}

}  // namespace lecterna
