#pragma once
// Helpers of the collection tests: a stream in memory, a paged collection that logs what it frees and
// releases, and a check that a test gives back every byte of the heap budget it took.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collections/paged_collection.h"
#include "objects/heap.h"
#include "objects/pstring.h"
#include "objects/stream.h"

namespace lecterna::testing {

inline std::string Text(const void* item) { return std::string(StrView(static_cast<const char*>(item))); }

// A stream over a string; reading past the end sets stReadError and zero-fills.
class TStringStream : public TStream {
public:
    std::string bytes;

    void Read(void* buf, std::size_t count) override {
        std::size_t n = pos_ < bytes.size() ? std::min(count, bytes.size() - pos_) : 0;
        std::memcpy(buf, bytes.data() + pos_, n);
        std::memset(static_cast<char*>(buf) + n, 0, count - n);
        pos_ += n;
        if (n < count) Error(stReadError, 0);
    }
    void Write(const void* buf, std::size_t count) override { bytes.append(static_cast<const char*>(buf), count); }
    std::int64_t GetPos() override { return static_cast<std::int64_t>(pos_); }
    std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes.size()); }
    void Seek(std::int64_t pos) override { pos_ = static_cast<std::size_t>(pos); }

private:
    std::size_t pos_ = 0;
};

// A paged collection of PStrings that logs the texts it frees and counts the items it releases.
class TLoggingCollection : public TPagedCollection {
public:
    static std::unique_ptr<TLoggingCollection> Make(std::int32_t aLimit, std::uint16_t aDelta) {
        std::unique_ptr<TLoggingCollection> c(new TLoggingCollection(aDelta));
        if (!c->Construct(aLimit)) return nullptr;
        return c;
    }
    // A collection of NewStr of each text, in order.
    static std::unique_ptr<TLoggingCollection> Of(const std::vector<std::string>& texts) {
        auto c = Make(10, 10);
        for (const std::string& t : texts) c->Insert(NewStr(t));
        return c;
    }
    ~TLoggingCollection() override { FreeAll(); }  // through this kind's FreeItem

    void FreeItem(void* item) override {
        freed.push_back(Text(item));
        TPagedCollection::FreeItem(item);
    }
    void ReleaseItem(void*) override { ++released; }

    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < Count; ++i) out.push_back(Text(At(i)));
        return out;
    }

    std::vector<std::string> freed;
    int released = 0;

private:
    explicit TLoggingCollection(std::uint16_t aDelta) : TPagedCollection(aDelta, kPagedBlockSlots) {}
};

// Fails the test when the heap budget in use differs from its value at the start of the test.
class HeapBalanced : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HeapUsed(), startUsed_) << "heap budget not given back"; }
    std::size_t startUsed_ = HeapUsed();
};

}  // namespace lecterna::testing
