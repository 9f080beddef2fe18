#pragma once
// TRecordCollection: fixed-size records stored by value, one after another, in one block of at most
// kMaxRecordBlock bytes from the heap budget. Inserting copies the record's bytes in (nullptr inserts a
// zero-filled record); At gives the address of the stored record, valid only until the next insertion,
// deletion or capacity change; IndexOf compares contents. Records at positions Count and above are kept
// zero-filled. The owner may decrement Count directly to drop the last record without clearing it.
#include <cstdint>
#include <memory>

#include "collections/huge_collection.h"

namespace lecterna {

inline constexpr std::int32_t kMaxRecordBlock = 65520;

class TRecordCollection : public THugeCollection {
public:
    // A collection of capacity aLimit records of aItemSize bytes, growing by aDelta (0: never grows).
    // Empty on failure: aLimit below 2 (-1), aItemSize 0 or aLimit * aItemSize above kMaxRecordBlock (-3),
    // no memory (-5 from SetLimit, or -3 when the object itself cannot be made). failStatus, when given,
    // receives the Status of a failed construction.
    static std::unique_ptr<TRecordCollection> Init(std::uint16_t aLimit, std::uint16_t aDelta, std::uint16_t aItemSize,
                                                   std::int16_t* failStatus = nullptr);
    ~TRecordCollection() override;

    std::uint16_t ItemSize() const { return itemSize_; }
    std::uint16_t Limit() const { return limit_; }
    std::uint16_t Delta = 0;  // growth step in records; 0 forbids growth

    // Sets the capacity to aLimit records, at least Count and at most kMaxRecordBlock / ItemSize; the block
    // is replaced and the records copied. False (-5) when the memory is refused; nothing changes then.
    bool SetLimit(std::uint16_t aLimit);

    // Virtual operations of the interface that this kind supplies.
    bool DeleteAll() override;
    bool Free(void* item) override;
    bool FreeAll() override;
    void FreeItem(void* item) override;  // records are not separate allocations: does nothing
    void* GetItem(TStream& s) override;  // a MemAlloc block of ItemSize bytes; MemFree it with ItemSize
    bool Pack() override;  // nothing to pack
    void PutItem(TStream& s, void* item) override;
    void* At(std::int32_t index) override;
    bool AtDelete(std::int32_t index) override;
    bool AtFree(std::int32_t index) override;
    bool AtInsert(std::int32_t index, void* item) override;
    bool AtPut(std::int32_t index, void* item) override;
    bool AtReplace(std::int32_t index, void* item) override;
    std::int32_t IndexOf(void* item) override;

    // Passes the record at index to FreeItem and zero-fills it.
    virtual bool AtClear(std::int32_t index);

protected:
    TRecordCollection(std::uint16_t aDelta, std::uint16_t aItemSize);
    // The fallible steps of construction, for descendants' factories.
    bool Construct(std::uint16_t aLimit);

private:
    char* Slot(std::int32_t index) const { return items_ + static_cast<std::size_t>(index - Low) * itemSize_; }
    std::uint16_t MaxLimit() const { return static_cast<std::uint16_t>(kMaxRecordBlock / itemSize_); }

    std::uint16_t itemSize_;
    char* items_ = nullptr;  // nullptr while the capacity is 0
    std::uint16_t limit_ = 0;
};
using PRecordCollection = TRecordCollection*;

}  // namespace lecterna
