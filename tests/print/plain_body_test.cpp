// Body lines written as plain blocks against the per-line hooks they stand in for: the same bytes for every
// setting, text and block size on every device kind, hooks of derived kinds never bypassed, and a buffered
// stream's failures and block ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "collections/paged_collection.h"
#include "objects/pstring.h"
#include "print/chapter_print_job.h"
#include "print/file_device.h"
#include "print/memory_device.h"
#include "print/page_map.h"
#include "print/page_range_device.h"
#include "print/preview_device.h"
#include "print_test_support.h"
#include "support/same_text.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::Apply;
using testing::SameText;
using testing::TGeometry;
using testing::TTextList;

// The same kinds with a body hook overridden by one that only calls the original: they print through the
// hooks, so they show what the plain blocks must match.
class THookedLinesJob : public TLinesPrintJob {
public:
    static std::unique_ptr<THookedLinesJob> Init(PHugeCollection lines) {
        std::unique_ptr<THookedLinesJob> job(new THookedLinesJob);
        if (!job->InitLines(lines)) return nullptr;
        return job;
    }
    // The override changes no output; being there is enough to keep the job on its hooks.
    void Indent() override { TLinesPrintJob::Indent(); }
};

// Overrides PrintLine where the other kind overrides Indent, so the tests cover a job kept on its
// hooks by either one.
class THookedCollectionJob : public TCollectionPrintJob {
public:
    static std::unique_ptr<THookedCollectionJob> Init(PCollection list) {
        std::unique_ptr<THookedCollectionJob> job(new THookedCollectionJob);
        if (!job->InitCollection(list)) return nullptr;
        return job;
    }
    void PrintLine() override { TCollectionPrintJob::PrintLine(); }
};

struct TSettings {
    const char* name;
    TGeometry geometry;
};

constexpr std::uint32_t kAll = poHeader | poFooter | poPageNumbers | poMargins;

const TSettings kSettings[] = {
    {"plain, no margins", {0, 0, 66, 0, 80, 66}},
    {"line numbers, no margins", {poLineNumbers | poPageNumbers, 0, 20, 0, 80, 66}},
    {"the bench book", {kAll, 3, 60, 0, 60, 66}},
    {"left margin 8 and line numbers", {kAll | poLineNumbers, 3, 60, 8, 70, 66}},
    {"line numbers wider than the margin", {poMargins | poLineNumbers, 0, 10, 3, 70, 12}},
    {"left margin 255", {poMargins | poHeader, 1, 5, 255, 255, 7}},
    {"one body line a page", {kAll, 2, 5, 4, 40, 9}},
    {"no room for text", {kAll, 10, 4, 0, 80, 20}},
};

// Lines of 0, 1 and 255 bytes, empty items (nullptr) and a plain mix, n of them.
std::vector<std::string> MixedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        switch (i % 7) {
            case 0: lines.emplace_back(); break;
            case 1: lines.emplace_back(1, 'a'); break;
            case 2: lines.emplace_back(255, static_cast<char>('A' + i % 26)); break;
            default: lines.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.'));
        }
    }
    return lines;
}

std::unique_ptr<TPagedCollection> Store(const std::vector<std::string>& lines) {
    auto store = TPagedCollection::Init(10, 10);
    // Empty lines are stored as null items here, while TTextList is given empty strings; both must
    // print as an empty body line.
    for (const std::string& l : lines) store->Insert(l.empty() ? nullptr : NewStr(l));
    return store;
}

// Runs one job of the given kind on a device the caller owns, so the caller can still read bytes,
// status or errors after the job is gone. The result of Init is used unchecked, so text must not
// be null.
template <class Job, class Text>
void Print(Text* text, const TSettings& s, TPrintDevice& device) {
    auto job = Job::Init(text);
    Apply(*job, s.geometry);
    job->Device = &device;
    job->Run();
}

// The hooks' bytes for lines with the settings.
std::string HookedBytes(PHugeCollection store, const TSettings& s) {
    TMemoryPrintDevice device;
    Print<THookedLinesJob>(store, s, device);
    return device.Bytes();
}

// The comparison the big printouts go through says where they part, not what they hold.
TEST(PlainBody, SameTextTellsTheFirstDifferingOffset) {
    const std::string big(2'000'000, 'x');
    std::string other = big;
    other[1'234'567] = '\f';
    EXPECT_TRUE(SameText(big, big));
    const std::string told = SameText(other, big).message();
    EXPECT_NE(told.find("differ first at offset 1234567"), std::string::npos) << told;
    EXPECT_NE(told.find("xxxxxxxx\\x0cxxx"), std::string::npos) << told;
    EXPECT_LT(told.size(), 300u);
    EXPECT_NE(std::string(SameText(big.substr(0, 10), big).message()).find("got 10 bytes, want 2000000"),
              std::string::npos);
}

TEST(PlainBody, SameBytesAsTheHooksForEverySettingTextAndBlockSize) {
    const std::vector<std::string> text = MixedLines(400);
    auto store = Store(text);
    TTextList list(text);
    for (const TSettings& s : kSettings) {
        SCOPED_TRACE(s.name);
        const std::string expected = HookedBytes(store.get(), s);
        // A block smaller than one line, blocks that lines straddle, the usual block.
        for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{300}, kPrintBlock}) {
            SCOPED_TRACE(block);
            TMemoryPrintDevice lines(block);
            Print<TLinesPrintJob>(store.get(), s, lines);
            EXPECT_TRUE(SameText(lines.Bytes(), expected));
            TMemoryPrintDevice hooked(block), plain(block);
            Print<THookedCollectionJob>(&list, s, hooked);
            Print<TCollectionPrintJob>(&list, s, plain);
            EXPECT_TRUE(SameText(plain.Bytes(), hooked.Bytes()));
            EXPECT_TRUE(SameText(plain.Bytes(), expected));
        }
    }
}

TEST(PlainBody, LineNumbersOfSixDigitsAndMore) {
    auto store = Store(std::vector<std::string>(100010, "x"));
    const TSettings s = {"numbers", {poMargins | poLineNumbers, 0, 66, 4, 80, 66}};
    TMemoryPrintDevice device;
    Print<TLinesPrintJob>(store.get(), s, device);
    EXPECT_TRUE(SameText(device.Bytes(), HookedBytes(store.get(), s)));
    EXPECT_NE(device.Bytes().find("\r\n99999 x\r\n100000 x\r\n"), std::string::npos);
}

TEST(PlainBody, FileDeviceWritesTheSameBytesAndAppends) {
    testing::TTempDir dir;
    const std::string path = dir / "out.prn";
    auto store = Store(MixedLines(3000));
    const TSettings& s = kSettings[3];
    const std::string expected = HookedBytes(store.get(), s);
    for (bool append : {false, true}) {
        TFilePrintDevice device(path, append);
        Print<TLinesPrintJob>(store.get(), s, device);
        EXPECT_TRUE(device.Finish());
    }
    EXPECT_TRUE(SameText(testing::ReadFile(path), expected + expected));
}

TEST(PlainBody, DevicesThatWatchThePagesSeeThemAsWithTheHooks) {
    auto store = Store(MixedLines(900));
    for (const TSettings& s : kSettings) {
        SCOPED_TRACE(s.name);
        const std::string expected = HookedBytes(store.get(), s);

        // A range of pages passes those pages on; the others are dropped.
        for (TPageRange range : {TPageRange{}, TPageRange{3, 5}, TPageRange{2, 2}, TPageRange{50, 60}}) {
            std::string bytes[2];
            for (int hooked = 0; hooked < 2; ++hooked) {
                TMemoryPrintDevice target;
                std::unique_ptr<TLinesPrintJob> job =
                    hooked ? THookedLinesJob::Init(store.get()) : TLinesPrintJob::Init(store.get());
                Apply(*job, s.geometry);
                {
                    TPageRangeDevice filter(target, *job, range);
                    job->Device = &filter;
                    job->Run();
                }
                bytes[hooked] = target.Bytes();
            }
            EXPECT_TRUE(SameText(bytes[0], bytes[1]));
            if (range.First == TPageRange{}.First) {
                EXPECT_TRUE(SameText(bytes[0], expected));
            }
        }

        // The preview keeps its first pages and counts the rest; the page map sees every page begin.
        std::vector<std::vector<std::string>> kept[2];
        std::int64_t pages[2];
        std::vector<std::int32_t> firstLines[2];
        std::int64_t lineNo[2], pageNo[2];
        std::int32_t textLine[2];
        for (int hooked = 0; hooked < 2; ++hooked) {
            TPreviewDevice preview(3);
            std::unique_ptr<TLinesPrintJob> job =
                hooked ? THookedLinesJob::Init(store.get()) : TLinesPrintJob::Init(store.get());
            Apply(*job, s.geometry);
            job->Device = &preview;
            job->Run();
            kept[hooked] = preview.KeptPages();
            pages[hooked] = preview.Pages();

            std::unique_ptr<TLinesPrintJob> mapped =
                hooked ? THookedLinesJob::Init(store.get()) : TLinesPrintJob::Init(store.get());
            Apply(*mapped, s.geometry);
            TPageMap map;
            TPageMapDevice device(*mapped, map);
            mapped->Device = &device;
            mapped->Run();
            for (const TPageStart& p : map.Pages) firstLines[hooked].push_back(p.FirstLine);
            lineNo[hooked] = mapped->LineNo;
            pageNo[hooked] = mapped->PageNo;
            textLine[hooked] = mapped->TextLine;
        }
        EXPECT_EQ(kept[0], kept[1]);
        EXPECT_EQ(pages[0], pages[1]);
        EXPECT_EQ(firstLines[0], firstLines[1]);
        EXPECT_EQ(lineNo[0], lineNo[1]);
        EXPECT_EQ(pageNo[0], pageNo[1]);
        EXPECT_EQ(textLine[0], textLine[1]);
        EXPECT_EQ(pages[0], static_cast<std::int64_t>(testing::SplitPages(expected).size()));
    }
}

// A kind derived from an open base that overrides a hook gets that hook for every body line (the kinds
// that take the plain path are final, so nothing can derive from them).
TEST(PlainBody, OverriddenHooksOfDerivedKindsStillRun) {
    static_assert(std::is_final_v<TMemoryPrintDevice> && std::is_final_v<TChapterPrintJob>);
    class TMarkingDevice : public TPrintDevice {
    public:
        TMarkingDevice() : TPrintDevice(std::make_unique<TMemoryPrintStream>()) {}
        void NextLine() override {
            GetStream()->Write("|", 1);
            TPrintDevice::NextLine();
        }
        std::string Bytes() const {
            Stream->Flush();
            return static_cast<TMemoryPrintStream&>(*Stream).Bytes;
        }
    };
    class TShoutingJob : public TLinesPrintJob {
    public:
        static std::unique_ptr<TShoutingJob> Init(PHugeCollection lines) {
            std::unique_ptr<TShoutingJob> job(new TShoutingJob);
            job->InitLines(lines);
            return job;
        }
        void PrintLine() override { Device->GetStream()->Write("!", 1); }
    };
    auto store = Store({"a", "b", "c"});
    const TSettings s = {"small", {0, 0, 4, 0, 80, 66}};
    TMarkingDevice marking;
    Print<TLinesPrintJob>(store.get(), s, marking);
    EXPECT_EQ(marking.Bytes(), "a|\r\nb|\r\nc|\r\n|\r\n|\r\n\f");
    TMemoryPrintDevice device;
    Print<TShoutingJob>(store.get(), s, device);
    EXPECT_EQ(device.Bytes(), "!\r\n!\r\n!\r\n!\r\n!\r\n\f");
}

// A buffered stream kind that records each block it is handed and fails the third.
class TBlockStream : public TPrintStream {
public:
    explicit TBlockStream(std::size_t block) : TPrintStream(TMode::Buffered, block) {}
    std::vector<std::string> Blocks;
    int Errors = 0;
    // Counts the call and passes it on, because the base method is still needed to record the
    // error in the stream.
    void Error(int code, int info) override {
        ++Errors;
        TPrintStream::Error(code, info);
    }

protected:
    int Put(const char* bytes, std::size_t count) override {
        // Put returns 0 or an error code. The refused block is not recorded, so the size stays at
        // 2 and any further Put would fail again; an error count of 1 therefore shows that nothing
        // was sent after the failure.
        if (Blocks.size() == 2) return ENOSPC;
        Blocks.emplace_back(bytes, count);
        return 0;
    }
};

TEST(PlainBody, BufferedStreamSendsWholeBlocksAndFailsOnce) {
    TBlockStream stream(10);
    stream.Write("", 0);
    stream.Write("abcdefgh", 8);
    EXPECT_TRUE(stream.Blocks.empty());
    // 8 buffered bytes and 15 new ones make 23: two blocks of ten go out and "uvw" stays behind.
    // GetPos counts those waiting bytes as well.
    stream.Write("ijklmnopqrstuvw", 15);  // straddles two block ends
    EXPECT_EQ(stream.Blocks, (std::vector<std::string>{"abcdefghij", "klmnopqrst"}));
    EXPECT_EQ(stream.GetPos(), 23);
    EXPECT_EQ(stream.Reserve(11), nullptr);  // more than a block
    // Reserve hands out room inside the buffer, and Commit takes the end of what was really
    // filled. With "xyz" the buffer holds six bytes, so the next ten cross the block end and set
    // off the third Put.
    char* p = stream.Reserve(3);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "xyz", 3);
    stream.Commit(p + 3);
    stream.Write("0123456789", 10);  // the third block fails
    EXPECT_EQ(stream.Status, stWriteError);
    EXPECT_EQ(stream.ErrorInfo, ENOSPC);
    // After the error, writes are dropped and Reserve gives null, and neither Flush nor Close
    // tries the lost block again.
    stream.Write("later", 5);
    EXPECT_EQ(stream.Reserve(1), nullptr);
    stream.Flush();
    stream.Close();
    EXPECT_EQ(stream.Blocks.size(), 2u);
    EXPECT_EQ(stream.Errors, 1);
}

// A kind that goes on reading each block until its next Put, as the print file's writer thread does: the
// block it holds is never written into meanwhile.
class TKeepingStream : public TPrintStream {
public:
    // AlternateBlocks makes the stream fill another block while the last one handed to Put is
    // still being read.
    TKeepingStream() : TPrintStream(TMode::Buffered, 16) { AlternateBlocks(); }
    std::string Sent;
    bool Overwritten = false;

protected:
    int Put(const char* bytes, std::size_t count) override {
        // The block before is checked and let go first; then the new block's address is kept along
        // with a copy of its bytes, to be compared later.
        Settle();
        held_ = bytes;
        copy_.assign(bytes, count);
        return 0;
    }
    int Send() override {
        Settle();
        return 0;
    }

private:
    // Compares the held block with the copy taken when it arrived; a difference means the stream
    // wrote into it meanwhile, and Overwritten then stays true. Clearing held_ makes a second call
    // do nothing, so no block is added to Sent twice.
    void Settle() {
        if (!held_) return;
        Overwritten = Overwritten || std::string(held_, copy_.size()) != copy_;
        Sent += copy_;
        held_ = nullptr;
    }
    const char* held_ = nullptr;
    std::string copy_;
};

TEST(PlainBody, AKindStillReadingABlockGetsTheOtherFilled) {
    TKeepingStream stream;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // Pieces run from 2 to 26 bytes against blocks of 16, so they end at changing places in a
        // block and some are longer than one. Piece 21 has 24 bytes: Reserve refuses it and Write
        // splits it.
        std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 23), '-') + "|";
        if (i % 3 == 0) {
            char* p = stream.Reserve(piece.size());
            if (p) {
                std::memcpy(p, piece.data(), piece.size());
                stream.Commit(p + piece.size());
            } else {
                stream.Write(piece.data(), piece.size());
            }
        } else {
            stream.Write(piece.data(), piece.size());
        }
        expected += piece;
    }
    // Close has to come before the comparison, as the last bytes are still buffered or held until
    // then.
    stream.Close();
    EXPECT_EQ(stream.Sent, expected);
    EXPECT_FALSE(stream.Overwritten);
}

TEST(PlainBody, WriteErrorInTheMiddleOfAJobStopsEveryLaterWrite) {
    auto store = Store(MixedLines(2000));
    const TSettings& s = kSettings[2];
    const std::string expected = HookedBytes(store.get(), s);
    class TFailingDevice : public TPrintDevice {
    public:
        TFailingDevice() : TPrintDevice(std::make_unique<TBlockStream>(4096)) {}
        TPlainLines PlainLines() override { return StreamLines(); }
        TBlockStream& Blocks() { return static_cast<TBlockStream&>(*Stream); }
    } device;
    Print<TLinesPrintJob>(store.get(), s, device);
    EXPECT_FALSE(device.Finish());
    EXPECT_EQ(device.ErrorInfo(), ENOSPC);
    EXPECT_EQ(device.Blocks().Errors, 1);
    ASSERT_EQ(device.Blocks().Blocks.size(), 2u);
    const std::string sent = device.Blocks().Blocks[0] + device.Blocks().Blocks[1];
    EXPECT_GT(sent.size(), 4096u);
    EXPECT_TRUE(SameText(sent, expected.substr(0, sent.size())));
}

// FailAfter sends what is buffered first, then counts each write on its own.
TEST(PlainBody, MemoryDeviceFailsOnTheWriteThatCrossesTheLimit) {
    TMemoryPrintDevice device;
    device.GetStream()->Write("abc", 3);
    // The three buffered bytes go out before the limit starts to count. "de" then uses it up
    // exactly and passes, "f" crosses it and sets the error, and "g" is dropped.
    device.FailAfter(2);
    device.GetStream()->Write("de", 2);
    device.GetStream()->Write("f", 1);
    device.GetStream()->Write("g", 1);
    EXPECT_EQ(device.Bytes(), "abcde");
    EXPECT_EQ(device.Status(), stWriteError);
}

}  // namespace
}  // namespace lecterna
