#include "print/print_device.h"

#include <utility>

namespace lecterna {

TPrintDevice::TPrintDevice(std::unique_ptr<TPrintStream> stream) : Stream(std::move(stream)) {}

// A device destroyed without Finish still closes its stream here.
TPrintDevice::~TPrintDevice() { Stream->Close(); }

void TPrintDevice::BeginPage() {}

void TPrintDevice::BeginChapter(std::string_view) {}

void TPrintDevice::LabelPage(std::string_view) {}

void TPrintDevice::EndPage() {
    Stream->Write("\f", 1);
    // Counts the page even when the write failed, so Pages() alone does not prove that the pages
    // went out.
    ++pages_;
}

void TPrintDevice::NextLine() { Stream->Write("\r\n", 2); }

bool TPrintDevice::Finish() {
    Stream->Close();
    return Stream->Status == stOk;
}

std::string TPrintDevice::FailureMessage() const { return "Error writing print file."; }

TPlainLines TPrintDevice::PlainLines() { return {}; }

bool TPrintDevice::TakesWholePages() const { return false; }

void TPrintDevice::WritePages(std::string_view bytes, std::int64_t count) {
    Stream->WriteHeld(bytes.data(), bytes.size());
    pages_ += count;
}

void TPrintDevice::FinishPages() { Stream->Flush(); }

TNullPrintDevice::TNullPrintDevice() : TPrintDevice(std::make_unique<TNullPrintStream>()) {}

TPlainLines TPrintDevice::StreamLines() const {
    switch (Stream->Mode()) {
        case TPrintStream::TMode::Buffered: return {Stream.get(), false};
        case TPrintStream::TMode::Discard: return {nullptr, true};
        // Falls out to the empty answer, which keeps the lines on the hooks.
        case TPrintStream::TMode::Direct: break;
    }
    return {};
}

}  // namespace lecterna
