#include "print/collection_print_job.h"

#include <algorithm>

#include "collections/line_store.h"
#include "objects/pstring.h"

namespace lecterna {

namespace {

// The kinds Init makes: final, so their hooks are the plain ones and they may vouch for them.
class TPlainCollectionJob final : public TCollectionPrintJob {
public:
    bool PrintPlainBody(std::int32_t count, bool margins, TPlainLines lines) override {
        PrintPlainCollection(count, margins, lines);
        return true;
    }
    bool PlainPages() const override { return true; }
};

class TPlainLinesJob final : public TLinesPrintJob {
public:
    TPlainLinesJob() = default;
    TPlainLinesJob(const TPlainLinesJob& other) = default;
    std::unique_ptr<TPrintJob> CopyForPages() const override { return CopyOnStore(*this); }
    bool PrintPlainBody(std::int32_t count, bool margins, TPlainLines lines) override {
        PrintPlainLines(count, margins, lines);
        return true;
    }
    bool PlainPages() const override { return true; }
};

class TCollectionText final : public TBodyText {
public:
    explicit TCollectionText(TCollection& list) : list_(list) {}
    void Read(std::int32_t first, std::int32_t count, const char** items) override {
        for (std::int32_t i = 0; i < count; ++i) items[i] = static_cast<const char*>(list_.At(first + i));
    }

private:
    TCollection& list_;
};

// A line store is read in order without a look-up per line; any other huge collection line by line.
class THugeText final : public TBodyText {
public:
    explicit THugeText(THugeCollection& list) : list_(list), store_(dynamic_cast<const TLineStore*>(&list)) {}
    void Read(std::int32_t first, std::int32_t count, const char** items) override {
        if (store_) return store_->ReadLines(first, count, items);
        for (std::int32_t i = 0; i < count; ++i) items[i] = static_cast<const char*>(list_.At(first + i));
    }
    void Release(std::int32_t count, const char** items) override {
        if (store_) return;
        for (std::int32_t i = 0; i < count; ++i) list_.ReleaseItem(const_cast<char*>(items[i]));
    }

private:
    THugeCollection& list_;
    const TLineStore* store_;
};

}  // namespace

std::unique_ptr<TCollectionPrintJob> TCollectionPrintJob::Init(PCollection list) {
    std::unique_ptr<TCollectionPrintJob> job(new TPlainCollectionJob);
    if (!job->InitCollection(list)) return nullptr;
    return job;
}

bool TCollectionPrintJob::InitCollection(PCollection list) {
    if (!list) return false;
    List = list;
    LastIndex = static_cast<std::int16_t>(list->Count() - 1);
    return true;
}

bool TCollectionPrintJob::AtEnd() { return TextLine > LastIndex; }

void TCollectionPrintJob::PrintLine() {
    if (TextLine > LastIndex || TextLine >= List->Count()) return;
    WriteText(StrView(static_cast<const char*>(List->At(TextLine))));
}

std::shared_ptr<const TFormFeedLines> TCollectionPrintJob::FindFormFeeds() {
    auto found = std::make_shared<TFormFeedLines>();
    const std::int32_t end = std::min<std::int32_t>(LastIndex + 1, List->Count());
    for (std::int32_t i = 0; i < end; ++i)
        if (std::uint8_t kind = FormFeedKind(StrView(static_cast<const char*>(List->At(i)))))
            found->push_back({i, kind});
    return found;
}

void TCollectionPrintJob::PrintPlainCollection(std::int32_t count, bool margins, TPlainLines lines) {
    TCollectionText text(*List);
    text.TextEnd = std::min<std::int32_t>(LastIndex + 1, List->Count());
    WritePlainBody(count, margins, lines, std::int32_t{LastIndex} + 1, text);
}

std::unique_ptr<TLinesPrintJob> TLinesPrintJob::Init(PHugeCollection lines) {
    std::unique_ptr<TLinesPrintJob> job(new TPlainLinesJob);
    if (!job->InitLines(lines)) return nullptr;
    return job;
}

bool TLinesPrintJob::InitLines(PHugeCollection lines) {
    if (!lines) return false;
    List = lines;
    LineCount = lines->Count;
    return true;
}

bool TLinesPrintJob::AtEnd() { return TextLine >= LineCount; }

void TLinesPrintJob::PrintLine() {
    if (TextLine >= List->Count) return;
    // Read so that copies of the job may print lines of one store at once.
    if (const auto* store = dynamic_cast<const TLineStore*>(List)) {
        const char* line = nullptr;
        store->ReadLines(TextLine, 1, &line);
        WriteText(StrView(line));
        return;
    }
    void* line = List->At(TextLine);
    WriteText(StrView(static_cast<const char*>(line)));
    List->ReleaseItem(line);
}

std::shared_ptr<const TFormFeedLines> TLinesPrintJob::FindFormFeeds() {
    auto found = std::make_shared<TFormFeedLines>(FindFormFeedLines(*List));
    while (!found->empty() && found->back().Line >= LineCount) found->pop_back();
    return found;
}

void TLinesPrintJob::PrintPlainLines(std::int32_t count, bool margins, TPlainLines lines) {
    THugeText text(*List);
    text.TextEnd = List->Count;
    WritePlainBody(count, margins, lines, LineCount, text);
}

}  // namespace lecterna
