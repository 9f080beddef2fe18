#include "app/printing/batch_print.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/printing/print_port.h"
#include "book/book.h"
#include "book/loose_book.h"
#include "objects/format.h"
#include "print/book_print_job.h"
#include "print/print_queue.h"
#include "system/console.h"
#include "system/files.h"
#include "system/path.h"

namespace lecterna {

namespace {

bool chapterFailed = false;

// A box's lines joined into one, so a script's log names the file and why on the line it is on. File
// names, gzip's reasons and lp's words are outside bytes: shown safely, never as control sequences.
void Complain(std::string_view message) {
    std::string line;
    for (std::size_t from = 0;;) {
        const std::size_t at = message.find("\r\n", from);
        line.append(message.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        line += ' ';
        from = at + 2;
    }
    WriteMessageLine(STDERR_FILENO, line);
}

// A chapter that cannot be read leaves its pages out, so the job did not print everything.
void ReportChapterError(std::string_view message, const TChapter& chapter) {
    chapterFailed = true;
    std::string file = chapter.FileName();
    Complain(file.empty() ? std::string(message) : file + ": " + std::string(message));
}

// Loose texts or a folder as a book, the way the screen opens them: the folder, or the first text's,
// is made current and is the book's.
// Empty with *none set when they hold no text file.
std::unique_ptr<TBook> LoadTexts(const std::vector<std::string>& paths, TBookLocation& where, TLoadError& why,
                                 std::string& none) {
    const std::vector<std::string> texts = CollectTexts(paths);
    const std::string first = FExpand(paths[0]);
    const bool folder = paths.size() == 1 && !IsRegularFile(first);
    where = LocateBook(folder ? first + "/" : first);
    if (texts.empty()) {
        none = FormatStr("No text file to print in %s.", {first});
        return {};
    }
    if (!folder) where = LocateBook(texts[0]);
    if (!EnterBookFolder(where)) {
        why.Fault = TLoadFault::Unreadable;
        return {};
    }
    const TPathParts name =
        FSplit(folder ? (first.back() == '/' ? first.substr(0, first.size() - 1) : first) : texts[0]);
    return InitLooseBook(texts, where.Dir, name.Name + name.Ext, &why, [](const TChapter&, int, int) {});
}

}  // namespace

bool WantsBatchPrint(const TCommandLine& commandLine, bool terminal) {
    return commandLine.Batch || (commandLine.PrintBook && !terminal);
}

int RunBatchPrint(const TCommandLine& commandLine) {
    if (!commandLine.PrintBook || (commandLine.BookPath.empty() && commandLine.Texts.empty())) {
        Complain("Nothing to print: --batch prints the book of --print=BOOK.");
        return 1;
    }
    // A relative print file is the start folder's, before the book's folder is made current.
    const std::string chosen = RunPrintDestination(commandLine.Port);
    chapterFailed = false;
    SetChapterErrorReporter(ReportChapterError);
    TLoadError why;
    std::unique_ptr<TBook> book;
    TBookLocation where;
    std::string none;
    if (!commandLine.Texts.empty()) {
        book = LoadTexts(commandLine.Texts, where, why, none);
    } else {
        where = LocateBook(commandLine.BookPath);
        if (!EnterBookFolder(where))
            why.Fault = TLoadFault::Unreadable;
        else
            book = TBook::Init(where.Path, &why);
    }
    SetChapterErrorReporter(nullptr);
    if (!none.empty()) {
        Complain(none);
        return 1;
    }
    if (!book) {
        const std::string message = BookLoadMessage(why, where.Path);
        Complain(message.empty() ? "Out of memory." : message);
        return 1;
    }
    if (book->DroppedLines() > 0) {
        Complain("Out of memory.");
        return 1;
    }
    TPrintQueue queue(chosen.empty() ? BookPrintDestination(book.get()) : chosen);
    TPrintOutcome outcome = queue.Print(TBookPrintJob::Init(book.get()), {}, book.get());
    if (outcome.Failed) {
        Complain(outcome.Message);
        return 1;
    }
    return chapterFailed ? 1 : 0;
}

}  // namespace lecterna
