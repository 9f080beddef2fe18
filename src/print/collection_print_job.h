#pragma once
// The job kinds that supply a text to TPrintJob: TCollectionPrintJob prints the strings (PString items) of
// a TCollection, TLinesPrintJob the lines of a huge collection such as a chapter's. Both borrow their
// collection, which must outlive the job; an item that is nullptr prints as an empty line.
#include <cstdint>
#include <memory>

#include "collections/huge_collection.h"
#include "collections/line_store.h"
#include "objects/collection.h"
#include "print/print_job.h"

namespace lecterna {

class TCollectionPrintJob : public TPrintJob {
public:
    // Empty when list is nullptr.
    static std::unique_ptr<TCollectionPrintJob> Init(PCollection list);

    PCollection List = nullptr;  // borrowed
    std::int16_t LastIndex = -1;  // List's Count - 1 at construction

    bool AtEnd() override;
    void PrintLine() override;

protected:
    TCollectionPrintJob() = default;
    std::shared_ptr<const TFormFeedLines> FindFormFeeds() override;
    // The plain body of this kind's body hooks, for a final kind that keeps them (Init makes one).
    void PrintPlainCollection(std::int32_t count, bool margins, TPlainLines lines);
    // The fallible step of Init: false when list is nullptr.
    bool InitCollection(PCollection list);
};

// Kept apart from TCollectionPrintJob because a huge collection is not a TCollection; it prints the
// same way, with 32-bit line indexes.
//
// Both kinds are open to derivation (a kind derived from them may override any hook), so they print
// through the hooks; what their Init makes is a final kind of each, which vouches for the plain body and
// pages (PrintPlainBody, PlainPages), as TChapterPrintJob does.
class TLinesPrintJob : public TPrintJob {
public:
    // Empty when lines is nullptr.
    static std::unique_ptr<TLinesPrintJob> Init(PHugeCollection lines);

    PHugeCollection List = nullptr;  // borrowed
    std::int32_t LineCount = 0;  // List's Count at construction: the text printed

    bool AtEnd() override;
    // A line the collection no longer holds (it shrank) prints as empty.
    void PrintLine() override;

protected:
    TLinesPrintJob() = default;
    TLinesPrintJob(const TLinesPrintJob& other) : TPrintJob(other), List(other.List), LineCount(other.LineCount) {}
    // A copy for CopyForPages when the lines are in a line store, which copies may read at once; else nullptr.
    template <class Kind>
    static std::unique_ptr<TPrintJob> CopyOnStore(const Kind& job) {
        if (!dynamic_cast<const TLineStore*>(job.List)) return nullptr;
        return std::unique_ptr<TPrintJob>(new Kind(job));
    }
    // Scans the lines; a chapter's job asks its chapter, which keeps what it found.
    std::shared_ptr<const TFormFeedLines> FindFormFeeds() override;
    // The plain body of this kind's body hooks, for a final kind that keeps them.
    void PrintPlainLines(std::int32_t count, bool margins, TPlainLines lines);
    // The fallible step of Init: false when lines is nullptr.
    bool InitLines(PHugeCollection lines);
};

}  // namespace lecterna
