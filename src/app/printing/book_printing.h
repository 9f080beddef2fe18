#pragma once
// TBookPrinting: the print commands. Each builds a job and hands it to Queue, which runs it at once on the
// run's destination and tells how it went in one box: the pages printed and where, or why nothing or not
// everything was printed. Printer setup edits the open book's print settings and saves them. The desk
// (the application) is borrowed for the printing's life.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "print/print_queue.h"
#include "system/status.h"

namespace lecterna {

class TReadingDesk;

class TBookPrinting {
public:
    // saveBook saves the open book as the desk's SaveBook does, telling why it failed.
    using TSaveBook = std::function<TStatus(std::string* backup)>;
    TBookPrinting(TReadingDesk& desk, TSaveBook saveBook) : desk_(desk), saveBook_(std::move(saveBook)) {}

    // Makes Queue. destination is the /l= value; "" leaves the choice to the open book's "Port" key.
    void Init(std::string_view destination);
    // Print (the front chapter), Print all, Print range (print_commands.cpp).
    void PrintChapter();
    void PrintBook();
    void PrintRange();
    // File > Print preview: the front chapter's pages as the print job lays them out, in a window
    // (print_preview.cpp).
    void Preview();
    // The Print Options dialog on the open book's print settings (printer_setup.cpp).
    void Setup();
    // Enables Print all and Printer setup while a book is open, Print and Print range while a chapter
    // window shows one of its chapters, and disables them otherwise; run after every command.
    void UpdateCommands() const;

    std::unique_ptr<TPrintQueue> Queue;  // the receiver of print jobs, made by Init
    // Where jobs go, chosen by /l= or by a port picked in Print Options; "" while the book's "Port" decides.
    std::string Destination;
    // Whether a port ("LPT1") has no device here, so the first print asks where to print; for tests.
    bool (*PortMissing)(std::string_view destination) = nullptr;

private:
    // Runs job on Queue at the current destination, sending only the pages in range; a destination that
    // could not be written is told in an error box.
    void Submit(std::unique_ptr<TPrintJob> job, TPageRange range = {});
    // True when pages may go to destination: not a file of the open book (else an error box says so), and
    // not a file this run did not write unless the user agrees to replace it.
    bool MayPrintTo(const std::string& destination);
    // Asks where pages should go, port having no device; true when the user chose (Destination).
    bool AskDestination(std::string_view port);
    // The chapter of the front-most chapter window, or nullptr.
    PChapter FrontChapter() const;

    TReadingDesk& desk_;
    TSaveBook saveBook_;
};

}  // namespace lecterna
