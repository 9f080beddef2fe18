#pragma once
// TPageMarks: the printout's pages in the chapter windows, the frame's page number and the rules where
// printed pages end (Window > Page breaks), laid out by the real print job so they match the paper. The
// desk (the application) is borrowed for the marks' life.
namespace lecterna {

class TChapterWindow;
class TReadingDesk;

class TPageMarks {
public:
    explicit TPageMarks(TReadingDesk& desk) : desk_(desk) {}

    // Hands window the pages its chapter prints on, and the page-break setting.
    void Update(TChapterWindow& window) const;
    // The same for every chapter window, after the print settings changed.
    void UpdateAll() const;
    // Window > Page breaks: the rules on or off in every chapter window.
    void ToggleBreaks();

    bool ShowBreaks = false;  // chapter windows draw a rule where each printed page ends

private:
    TReadingDesk& desk_;
};

}  // namespace lecterna
