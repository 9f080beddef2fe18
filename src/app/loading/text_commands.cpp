// TBookViewerApp: loose text files and folders opened as a book held in memory.
#include <algorithm>
#include <vector>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/loading/loading_notice.h"
#include "app/loading/man_pages.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/command_line.h"
#include "book/loose_book.h"
#include "book/man_book.h"
#include "objects/ascii_fold.h"
#include "objects/format.h"
#include "print/print_file_guard.h"
#include "system/directory.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/file_dialog.h"
#include "tui/input_line.h"
#include "tui/message_box.h"

namespace lecterna {

namespace {

constexpr std::uint8_t kSaveBookHistory = 12;  // the Save As Book dialog's input line

// One folder that gave no text is named, and its sub-folders, which are never entered, are mentioned.
std::string NoTextMessage(const std::vector<std::string>& paths) {
    const std::string folder = FExpand(paths[0]);
    if (paths.size() != 1 || IsRegularFile(folder)) return "No text file to show.";
    std::vector<std::string> names;
    bool subFolders = false;
    if (ListDirectory(folder, names))
        for (const std::string& name : names) {
            TPathStatus status;
            if (StatPath(folder + "/" + name, status) && status.Folder) subFolders = true;
        }
    std::string text = FormatStr("No text file to show in %s.", {folder});
    if (subFolders) text += "\r\nSub-folders are not read.";
    return text;
}

std::string NameOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    TPathParts parts = FSplit(p);
    return parts.Name + parts.Ext;
}

}  // namespace

TStatus TBookViewerApp::SaveLooseBook(std::string* backup) {
    // Manual pages are man's output, and a manual's nodes are read from memory: named by no file a book
    // could hold, their settings hold for the run only.
    if (!CurrentBook || CurrentBook->Origin.starts_with(kManBookPrefix)) return {};
    if (CurrentBook->Count() > 1 && CurrentBook->Chapter(1)->Text) return {};
    // A text no FILE value can name would be lost from the saved book: it stays a loose one.
    auto cannotName = [](const std::string& file) {
        MessageBox(FormatStr("\x03\"%s\" cannot be named in a book file:\r\n\x03its path is too long or ends in a "
                             "space.",
                             {NameOf(file)}),
                   mfInformation | mfOKButton);
        return TStatus();
    };
    for (int i = 1; i < CurrentBook->Count(); ++i)
        if (const PChapter chapter = CurrentBook->Chapter(i); !chapter->Path.empty()) return cannotName(chapter->Path);
    const std::string oldPath = CurrentBook->FileName;
    const std::string oldDir = FSplit(oldPath).Dir;
    std::string path = NameOf(oldPath);
    for (;;) {
        std::vector<char> record(InputRecordSize(kFileNameMax));
        PutInputRecord(record.data(), kFileNameMax, path);
        auto* dialog = new TFileDialog("*.BK", "Save As Book", "~N~ame", fdOKButton | fdNewFile, kSaveBookHistory);
        if (ExecuteDialog(dialog, record.data()) != cmFileOpen) return {};
        path = GetInputRecord(record.data(), kFileNameMax);
        if (path.empty()) return {};
        if (!PathExists(path)) break;
        // Never over a text being read: the book would replace the very text it names.
        if (!PrintFileRefusal(path, CurrentBook).empty()) {
            MessageBox(
                FormatStr("\x03\"%s\" is one of the texts being read.\r\n\x03Choose another name.", {NameOf(path)}),
                mfError | mfOKButton);
            continue;
        }
        const std::string ask = FormatStr("\x03\"%s\" exists.\r\n\x03Replace it?", {NameOf(path)});
        if (MessageBox(ask, mfConfirmation | mfYesButton | mfNoButton) == cmYes) break;
    }
    // Chapter files named from the texts' folder keep naming them from a book saved elsewhere.
    const std::string newDir = FSplit(path).Dir;
    if (newDir != oldDir) {
        // Every name is checked first: one left relative would name another file beside the saved book.
        for (int i = 1; i < CurrentBook->Count(); ++i) {
            const std::string file = CurrentBook->Chapter(i)->GetString("FILE");
            if (!file.empty() && file[0] != '/' && oldDir.size() + file.size() > kMaxStringLength)
                return cannotName(oldDir + file);
        }
        for (int i = 1; i < CurrentBook->Count(); ++i) {
            PChapter chapter = CurrentBook->Chapter(i);
            const std::string file = chapter->GetString("FILE");
            if (!file.empty() && file[0] != '/') chapter->SetString("FILE", oldDir + file);
        }
    }
    CurrentBook->FileName = path;
    if (TStatus saved = CurrentBook->Save(backup); !saved) return saved;
    CurrentBook->Loose = false;
    return {};
}

void TBookViewerApp::OpenFile(const std::string& path) {
    if (path.starts_with(kManBookPrefix))
        OpenManPage(*this, std::string_view(path).substr(kManBookPrefix.size()));
    else if (IsBookFile(path) || EqualNoCase(FSplit(path).Ext, ".bk"))
        LoadBook(path);
    else
        OpenTexts({path});
}

void TBookViewerApp::OpenTexts(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (paths.size() == 1 && OpenManualIfOne(paths[0])) return;
    if (paths.size() == 1 && IsRegularFile(paths[0]) && IsBookFile(paths[0])) {
        LoadBook(paths[0]);
        return;
    }
    for (const std::string& path : paths)
        if (FExpand(path).size() > kMaxPath) {
            MessageBox(kPathTooLong, mfError | mfOKButton);
            return;
        }
    // Wrapped for the window a chapter opens in (the desktop's width inside a frame), or kept whole.
    TLooseOptions options;
    options.ScreenWidth = ChopLongLines ? 255 : static_cast<std::uint8_t>(std::clamp(Desktop->Size.X - 2, 1, 255));
    options.Chop = ChopLongLines;
    options.Arrived = [&driver = Driver()] { driver.Wake(); };
    // The open book stays until the new one has loaded, so a failed open loses nothing.
    const std::string before = GetCurDir();
    TChapterFailures failures;
    TLoadError why;
    std::vector<std::string> texts;
    TBookLocation where;
    std::unique_ptr<TBook> book;
    // The book's folder, where a saved copy goes: the folder opened, or the first file's; the current folder
    // for standard input or a pipe.
    const bool stream = IsStreamText(paths[0]);
    const std::string first = FExpand(stream ? GetCurDir() + "/" : paths[0]);
    const bool folder = paths.size() == 1 && !IsRegularFile(first) && !stream;
    {
        // Up while a folder's files are looked at too: that alone can take a while.
        TLoadingNotice notice(*this);
        if (!CollectTexts(paths, texts, [&] { return notice.CancelAsked(); })) {
            why.Fault = TLoadFault::Cancelled;
        } else if (!texts.empty()) {
            where = LocateBook(folder ? first + "/" : stream ? first : texts[0]);
            const std::string title = texts[0] == "-" ? StandardInputTitle() : NameOf(folder ? first : texts[0]);
            book = ReadBookWithNotice(notice, where, why, [&](TLoadProgress step, TLoadCancel cancel) {
                return InitLooseBook(texts, where.Dir, title, &why, step, cancel, options);
            });
        }
    }
    if (texts.empty() && why.Fault != TLoadFault::Cancelled) {
        MessageBox(NoTextMessage(paths), mfError | mfOKButton);
        return;
    }
    if (!AdoptBook(std::move(book), why, where.Dir, before, failures)) return;
    CurrentBook->Origin = folder ? (first.back() == '/' ? first : first + "/") : texts[0];
    if (CurrentBook->LeftOutTexts > 0) {
        const std::string most = GroupedNumber(CurrentBook->Count() - 1);
        const std::string left = GroupedNumber(static_cast<std::int64_t>(CurrentBook->LeftOutTexts));
        const std::string from = NameOf(CurrentBook->FirstLeftOut);
        MessageBox(FormatStr("\x03"
                             "A book holds at most %s texts.\r\n\x03Left out: %s, from \"%s\" on.",
                             {most, left, from}),
                   mfInformation | mfOKButton);
    }
    if (!Memory.RestoreBook()) ShowChapter(cmChapterBase + 1);
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
}

}  // namespace lecterna
