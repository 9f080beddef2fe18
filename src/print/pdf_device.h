#pragma once
// TPdfPrintDevice: prints to a PDF file. The pages are the bytes a print file would hold; while the job
// runs they are gathered in an unnamed temporary file as records (print/pdf_job_records.h) together with
// the chapters' titles and the pages' numbers, and Finish hands that to the PDF maker (lecterna-pdf,
// started directly, without a shell), which sets every page in an embedded monospace font through cairo
// and pango and writes the PDF. The maker is a program of its own so that the viewer loads none of that
// to start, and a fault in it cannot take the screen down.
//
// Failures, each told once by FailureMessage: a destination that cannot be opened for writing, or no
// maker, leave Status stInitError at once; a maker that cannot start, fails or outlasts its time makes
// Finish fail with what it said. A job that sent nothing leaves the file as it was. Each job writes the
// whole file anew: a PDF cannot be added to as a print file is.
#include <string>
#include <string_view>

#include "print/print_device.h"

namespace lecterna {

// True when destination names a PDF file: a path ending in ".pdf" (any case).
bool IsPdfDestination(std::string_view destination);

// The PDF maker's path: beside the running program, else where an installed build keeps it; "" when
// there is none.
std::string PdfMakerPath();
// Makes PdfMakerPath give path from now on ("" goes back to looking); for tests.
void SetPdfMakerPath(std::string path);

class TPdfPrintStream;

class TPdfPrintDevice final : public TPrintDevice {
public:
    // path: the PDF file; title: the document's title in code page 437; paper: a paper name ("A4",
    // "Letter"), "" for the system's; maker: the maker's path.
    TPdfPrintDevice(const std::string& path, std::string_view title, std::string_view paper,
                    const std::string& maker = PdfMakerPath());

    // The encoding of the text written from now on: UTF-8, else code page 437 (the start's).
    void SetTextEncoding(bool utf8);
    // A job's text in UTF-8 is set as UTF-8, not read as code page 437.
    void SetTextUtf8(bool on) override;
    void BeginChapter(std::string_view title) override;
    void LabelPage(std::string_view label) override;
    std::string FailureMessage() const override;
    TPlainLines PlainLines() override;
    // The maker sets overstruck characters bold or underlined.
    bool TakesStyles() const override { return true; }

private:
    TPdfPrintStream& Pdf() const;
};

}  // namespace lecterna
