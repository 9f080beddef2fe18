#pragma once
// The print settings of section "Book" of a book, moved to and from the Print Options dialog's record.
#include "app/print_options_dialog.h"
#include "book/book.h"

namespace lecterna {

// The record the dialog opens with: the five numbers' texts cut to 3 characters, the two switches as
// Flags bits, the port chosen by "Port" (see PortChoice) and the title cut to 80 characters. Missing keys
// read as "" and False.
TPrintOptionsData ReadPrintOptions(const TBook& book);

// False when a text of data holds "[": written to the book file, that line would start a new section
// when the file is read again, and the book would lose its settings.
bool PrintOptionsStorable(const TPrintOptionsData& data);

// Writes data back to section "Book", in memory only: "PageNumbers", "Margins", "LinesPerPage", the four
// margins and "Title", and "Port" (as "LPT1" to "LPT3") when writePort. An existing key takes the new
// value; a key the file lacks is added after the section's last entry, unless its value is what the
// missing key reads as anyway ("", False, LPT1), so every setting the dialog accepted is kept and no empty
// key is added. A book without a "Book" section changes nothing.
void WritePrintOptions(TBook& book, const TPrintOptionsData& data, bool writePort);

}  // namespace lecterna
