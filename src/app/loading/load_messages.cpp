#include "app/loading/load_messages.h"

#include "objects/format.h"
#include "system/files.h"
#include "system/status.h"
#include "tui/message_box.h"

namespace lecterna {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

TChapterFailures* gCollector = nullptr;

std::string Detail(std::string_view file, std::string_view reason);

// A file that opened but could not be read whole comes with its own reason.
void Collect(std::string_view message, const TChapter& chapter) {
    if (!gCollector) return;
    if (message == kChapterOpenError) {
        gCollector->Lines.push_back(ChapterFailureLine(chapter));
        gCollector->Unopened = true;
    } else {
        gCollector->Lines.push_back(Detail(chapter.FileName(), message));
        gCollector->Partial = true;
    }
}

std::string Detail(std::string_view file, std::string_view reason) { return FileDetail(file, reason); }

}  // namespace

std::string BookLoadMessage(const TLoadError& why, std::string_view path) {
    std::string message = LoadErrorMessage(why);
    if (message.empty()) return message;
    std::string reason =
        why.Fault == TLoadFault::Unreadable ? FileFailureReason(std::string(path)) : LoadFaultReason(why.Fault);
    return message + std::string(kLineEnd) + Detail(path, reason);
}

std::string ChapterFailureLine(const TChapter& chapter) {
    std::string file = chapter.FileName();
    if (file.empty()) return Detail(chapter.Name, "no FILE key");
    return Detail(file, FileFailureReason(LocateBookFile(file)));
}

std::string ChapterFailuresMessage(const std::vector<std::string>& lines, std::string_view heading) {
    std::string message(heading);
    std::size_t shown = 0;
    for (const std::string& line : lines) {
        if (shown == kListedChapterFailures) break;
        message += std::string(kLineEnd) + line;
        ++shown;
    }
    if (lines.size() > shown)
        message += std::string(kLineEnd) + "And " + std::to_string(lines.size() - shown) + " more.";
    return message;
}

TChapterFailures::TChapterFailures() {
    gCollector = this;
    SetChapterErrorReporter(Collect);
}

TChapterFailures::~TChapterFailures() {
    if (gCollector != this) return;
    gCollector = nullptr;
    SetChapterErrorReporter(nullptr);
}

void TChapterFailures::Show() const {
    // A chapter that opens with part of its text is acknowledged, not cancelled.
    if (Lines.empty()) return;
    MessageBox(ChapterFailuresMessage(Lines, Unopened ? kChapterOpenError : kChapterReadError),
               mfError | (Partial ? mfOKButton : mfCancelButton));
}

std::string SaveFailureMessage(const TStatus& status, std::string_view backup) {
    std::string message = "Error saving book file." + std::string(kLineEnd) + status.Detail();
    if (!backup.empty()) message += FormatStr("\r\nIts old content is in %s.", {backup});
    return message;
}

}  // namespace lecterna
