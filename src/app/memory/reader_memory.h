#pragma once
// TReaderMemory: what is remembered between runs, the search texts and each book's chapter windows (where
// they stood and their place in the text), kept in the state file (reader_state.h). All of it does
// nothing unless EnableReaderState(true). The desk (the application) is borrowed for the memory's life.
#include "app/memory/reader_state.h"

namespace lecterna {

class TReadingDesk;

class TReaderMemory {
public:
    explicit TReaderMemory(TReadingDesk& desk) : desk_(desk) {}

    // Reads the state file and puts its search texts in the Search dialog's history.
    void Load();
    // Remembers the open book's windows and the search history, and writes the state file.
    void Save();
    // Notes the chapter windows of the open book in State.
    void RememberBook();
    // Opens the chapter windows remembered for the open book, where they were; false when none are.
    bool RestoreBook();

    TReaderState State;  // as read from the state file at start, updated as books close

private:
    TReadingDesk& desk_;
};

}  // namespace lecterna
