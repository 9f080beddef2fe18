#include "book/loose_book.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "book/chapter_source.h"
#include "book/profile_lines.h"
#include "book/text_feed.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "system/directory.h"
#include "system/files.h"
#include "system/path.h"

namespace lecterna {

namespace {

// Tested before each chunk is read, so the last chunk may run past it.
constexpr std::size_t kSniffBytes = 65536;

std::string NameOf(const std::string& path) {
    TPathParts parts = FSplit(path);
    return parts.Name + parts.Ext;
}

// The book file a loose book is saved as by default: the first text's name with ".bk" for its extension.
std::string BookNameFor(const std::string& text) {
    std::string name = NameOf(text);
    name.resize(name.size() - CompressedSuffix(name));
    TPathParts parts = FSplit(name);
    return (parts.Name.empty() ? parts.Ext : parts.Name) + ".bk";
}

}  // namespace

bool IsBookFile(const std::string& path) {
    TBufStream stream(path, stOpenRead, 4096);
    if (stream.Status != stOk || !stream.IsRegular()) return false;
    TProfileLines lines;
    int verdict = 0;  // 1 a book, -1 not
    // Returns true to go on past blank and comment lines; the first other line settles the verdict
    // and stops the reading. "[ Book ]" loses its brackets, is trimmed to "Book" and passes.
    auto sink = [&](std::string_view raw, int) {
        std::string_view line = TrimSpaces(raw);
        if (line.empty() || line[0] == ';') return true;
        std::string name(line);
        if (std::size_t open = name.find('['); open != std::string::npos) {
            name.erase(open, 1);
            if (std::size_t close = name.find(']'); close != std::string::npos) name.erase(close, 1);
            verdict = EqualNoCase(TrimSpaces(name), "BOOK") ? 1 : -1;
        } else {
            verdict = -1;
        }
        return false;
    };
    std::size_t read = 0;
    while (verdict == 0 && read < kSniffBytes && !lines.Ended()) {
        std::string_view chunk = stream.Peek();
        if (chunk.empty()) break;
        read += chunk.size();
        if (!lines.Feed(chunk, sink)) break;
        stream.Consume(chunk.size());
    }
    // Lets a last line with no line end be judged too, such as a file holding only "[BOOK]".
    if (verdict == 0) lines.Finish(sink);
    return verdict == 1;
}

bool IsTextFile(const std::string& path) {
    TBufStream stream(path, stOpenRead, 16384);
    if (stream.Status != stOk || !stream.IsRegular()) return false;
    if (CompressedSuffix(path) > 0 || CompressionOf(stream.Peek()) != TCompression::None) return true;
    std::size_t read = 0;
    while (read < kSniffBytes) {
        std::string_view chunk = stream.Peek();
        if (chunk.empty()) break;
        if (chunk.find('\0') != std::string_view::npos) return false;
        read += chunk.size();
        stream.Consume(chunk.size());
    }
    return stream.Status == stOk;
}

std::vector<std::string> CollectTexts(const std::vector<std::string>& paths) {
    std::vector<std::string> texts;
    CollectTexts(paths, texts, [] { return false; });
    return texts;
}

bool CollectTexts(const std::vector<std::string>& paths, std::vector<std::string>& texts, TLoadCancel cancel) {
    texts.clear();
    for (const std::string& given : paths) {
        if (cancel()) return false;
        if (IsStreamText(given)) {
            texts.push_back(given == "-" ? given : FExpand(given));
            continue;
        }
        std::string path = FExpand(given);
        if (IsRegularFile(path)) {
            texts.push_back(path);
            continue;
        }
        std::vector<std::string> names;
        if (!ListDirectory(path, names)) continue;
        std::sort(names.begin(), names.end());
        std::string dir = path.back() == '/' ? path : path + "/";
        for (const std::string& name : names) {
            if (cancel()) return false;
            std::string full = dir + name;
            if (IsRegularFile(full) && IsTextFile(full)) texts.push_back(full);
        }
    }
    return true;
}

bool IsStreamText(const std::string& text) { return text == "-" || IsStreamFile(text); }

std::string StandardInputTitle() {
    // Only a page name is taken ("ls(1)"): the variable may hold anything another program left in it.
    const char* env = std::getenv("MAN_PN");
    const std::string_view name = env ? env : "";
    const std::size_t open = name.find('(');
    const bool page = name.size() <= 80 && open != std::string_view::npos && open > 0 && name.back() == ')' &&
                      std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
    return std::string(page ? name : kStandardInputTitle);
}

namespace {

// Reads a stream text on a thread of its own: standard input, or the pipe path names.
std::shared_ptr<TTextFeed> StartFeed(const std::string& path, const TLooseOptions& options) {
    int fd =
        path == "-" ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    if (const int flags = fcntl(fd, F_GETFL); flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return TTextFeed::Start(fd, options.Arrived);
}

// Makes the chapter of the text path (read from given when there is one) and puts it last in book, whose
// folder is dir. False with *why when there is no memory, or with full when the book holds no more.
bool AddText(TBook& book, const std::string& dir, const std::string& path, const std::shared_ptr<TTextFeed>& given,
             const TLooseOptions& options, TLoadError* why, bool& full) {
    // Built directly, not parsed, so that any file name can be a title and any path a FILE value.
    const bool inFolder = path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                          path.find('/', dir.size()) == std::string::npos;
    // A value the profile would cut or trim would name another file: the name alone, else the full path,
    // else (neither fits) the chapter names its file in Path and FILE holds the name only to show.
    auto fits = [](const std::string& v) { return v.size() <= kMaxStringLength && TrimSpaces(v).size() == v.size(); };
    std::string value = inFolder ? path.substr(dir.size()) : path;
    std::string whole;
    if (!fits(value)) value = path;
    if (!fits(value)) {
        whole = path;
        value = CutStr(TrimSpaces(NameOf(path)), kMaxStringLength);
    }
    const bool stream = given || IsStreamText(path);
    std::unique_ptr<TProfileSection> chapter = book.NewSection(given         ? EscapeTildes(path)
                                                               : path == "-" ? EscapeTildes(StandardInputTitle())
                                                                             : EscapeTildes(NameOf(path)));
    std::unique_ptr<TProfileEntry> file = book.NewEntry("FILE=" + value);
    std::unique_ptr<TProfileEntry> show = book.NewEntry("Show=TRUE");  // listed in the Index
    // Each text's pages are numbered from 1, as the book's PageNumbers switch promises.
    std::unique_ptr<TProfileEntry> numbers = book.NewEntry("PageNumbers=TRUE");
    std::unique_ptr<TProfileEntry> start = book.NewEntry("StartPage=1");
    if (!chapter || !file || !show || !numbers || !start) {
        if (why) *why = {TLoadFault::NoMemory, 0};
        return false;
    }
    static_cast<TChapter&>(*chapter).Path = whole;
    chapter->Insert(file.release());
    chapter->Insert(show.release());
    chapter->Insert(numbers.release());
    chapter->Insert(start.release());
    auto* text = static_cast<PChapter>(chapter.get());
    text->TrackStarts = options.ScreenWidth > 0;
    text->FitsWindow = options.ScreenWidth > 0 && !options.Chop;
    if (stream && !(text->Feed = given ? given : StartFeed(path, options))) {
        if (why) *why = {TLoadFault::NoMemory, 0};
        return false;
    }
    const int before = book.Count();
    book.Insert(chapter.get());
    if (book.Count() == before) {
        full = true;
        return false;
    }
    chapter.release();
    return true;
}

}  // namespace

int AddLooseText(TBook& book, const std::string& text, const std::shared_ptr<TTextFeed>& feed,
                 const TLooseOptions& options, TLoadError* why) {
    bool full = false;
    if (!AddText(book, FSplit(book.FileName).Dir, text, feed, options, why, full)) {
        if (full && why) *why = {TLoadFault::TooManyItems, 0};
        return 0;
    }
    return book.Count() - 1;
}

std::unique_ptr<TBook> InitLooseBook(const std::vector<std::string>& texts, const std::string& folder,
                                     const std::string& title, TLoadError* why, TLoadProgress progress) {
    return InitLooseBook(texts, folder, title, why, progress, [] { return false; });
}

std::unique_ptr<TBook> InitLooseBook(const std::vector<std::string>& texts, const std::string& folder,
                                     const std::string& title, TLoadError* why, TLoadProgress progress,
                                     TLoadCancel cancel, const TLooseOptions& options) {
    if (texts.empty()) {
        if (why) *why = {TLoadFault::Unreadable, 0};
        return {};
    }
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::unique_ptr<TBook> book(new TBook(dir + BookNameFor(texts[0])));
    std::string settings(kLooseBookSettings);
    settings += "Title=" + CutStr(title, 80) + "\r\n";
    const std::string_view text = settings;
    if (!book->InitLoad(&text, why)) return {};
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::shared_ptr<TTextFeed> given = t < options.Feeds.size() ? options.Feeds[t] : nullptr;
        bool full = false;
        if (AddText(*book, dir, texts[t], given, options, why, full)) continue;
        if (!full) return {};
        // The most chapters a book holds: the rest are told, not lost.
        book->LeftOutTexts = texts.size() - t;
        book->FirstLeftOut = texts[t];
        break;
    }
    book->Loose = true;
    book->ScreenWidth = options.ScreenWidth;
    if (!book->LoadChapters(progress, cancel)) {
        if (why) *why = {TLoadFault::Cancelled, 0};
        return {};
    }
    return book;
}

}  // namespace lecterna
