#include "system/status.h"

#include <cerrno>

#include "system/files.h"

namespace lecterna {

TStatus TStatus::FromErrno(std::string file) { return Failure(errno ? errno : EIO, std::move(file)); }

TStatus TStatus::About(std::string file) const {
    TStatus told = *this;
    if (!Ok()) told.File = std::move(file);
    return told;
}

std::string FileDetail(std::string_view file, std::string_view reason) {
    if (reason.empty()) return std::string(file);
    return std::string(file) + ": " + std::string(reason) + ".";
}

std::string TStatus::Detail() const { return FileDetail(File, SystemErrorText(Error)); }

}  // namespace lecterna
