#include "app/printing/batch_print.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/printing/print_port.h"
#include "book/book.h"
#include "print/book_print_job.h"
#include "print/print_queue.h"
#include "system/console.h"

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
    std::string file = chapter.GetString("FILE");
    Complain(file.empty() ? std::string(message) : file + ": " + std::string(message));
}

}  // namespace

bool WantsBatchPrint(const TCommandLine& commandLine, bool terminal) {
    return commandLine.Batch || (commandLine.PrintBook && !terminal);
}

int RunBatchPrint(const TCommandLine& commandLine) {
    if (!commandLine.PrintBook || commandLine.BookPath.empty()) {
        Complain("Nothing to print: --batch prints the book of --print=BOOK.");
        return 1;
    }
    // A relative print file is the start folder's, before the book's folder is made current.
    const std::string chosen = RunPrintDestination(commandLine.Port);
    chapterFailed = false;
    SetChapterErrorReporter(ReportChapterError);
    TLoadError why;
    std::unique_ptr<TBook> book;
    TBookLocation where = LocateBook(commandLine.BookPath);
    if (!EnterBookFolder(where))
        why.Fault = TLoadFault::Unreadable;
    else
        book = TBook::Init(where.Path, &why);
    SetChapterErrorReporter(nullptr);
    if (!book) {
        const std::string message = BookLoadMessage(why, where.Path);
        Complain(message.empty() ? "Out of memory." : message);
        return 1;
    }
    if (book->DroppedLines() > 0) {
        Complain("Out of memory.");
        return 1;
    }
    CurrentBook = book.get();  // spooler jobs take the open book's title
    TPrintQueue queue(chosen.empty() ? BookPrintDestination(book.get()) : chosen);
    TPrintOutcome outcome = queue.Print(TBookPrintJob::Init(book.get()));
    CurrentBook = nullptr;
    if (outcome.Failed) {
        Complain(outcome.Message);
        return 1;
    }
    return chapterFailed ? 1 : 0;
}

}  // namespace lecterna
