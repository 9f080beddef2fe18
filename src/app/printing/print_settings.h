#pragma once
// The print settings of section "Book" of a book, moved to and from the Print Options dialog's record.
#include "app/printing/print_options_dialog.h"
#include "book/book.h"

namespace lecterna {

// The record the dialog opens with: the five numbers' texts (a number the file holds in another form it
// accepts, such as "$42" or "+5", in the decimal form the dialog writes) cut to 3 characters, the two switches as
// Flags bits, where pages go (destination, or the book's "Port" when it is "": see print_port.h) and the
// title cut to 80 characters, the paper cut to 8. Missing keys read as "" and False.
TPrintOptionsData ReadPrintOptions(const TBook& book, std::string_view destination = "");

// False when a text of data holds "[": written to the book file, that line would start a new section
// when the file is read again, and the book would lose its settings.
bool PrintOptionsStorable(const TPrintOptionsData& data);

// What is wrong with the settings of data for book, told so that the user knows which value would work,
// and the number field to fix (0 lines per page, 1 left, 2 right, 3 top, 4 bottom). Every field must be
// empty or a whole number from 0 to 255. With "Use Margins": the right margin greater than the left, a
// page with room for a text line under the top margin and the header and above the footer or the page
// number (the book's "Header" and "Footer" keys, and page numbers when the dialog or any chapter turns
// them on). A page longer than Lines Per Page prints as it stands and is no problem. The paper size must
// be empty or a name PaperByName knows. Message is empty when all is well.
struct TPrintOptionsProblem {
    std::string Message;
    int Field = -1;
};
TPrintOptionsProblem CheckPrintOptions(const TPrintOptionsData& data, const TBook& book);

// Writes data back to section "Book", in memory only: "PageNumbers", "Margins", "LinesPerPage", the four
// margins, "Title" and "Paper", and "Port" as portKey ("LPT1".."LPT3", "lp", "lp:QUEUE") unless it is "". An existing
// key takes the new value; a key the file lacks is added after the section's last entry, unless its value is what the
// missing key reads as anyway ("", False, LPT1), so every setting the dialog accepted is kept and no empty key is
// added. A book without a "Book" section changes nothing.
void WritePrintOptions(TBook& book, const TPrintOptionsData& data, std::string_view portKey);

}  // namespace lecterna
