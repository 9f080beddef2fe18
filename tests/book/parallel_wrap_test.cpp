// Wrapping on several cores against reading on one: the same lines and unshown characters on texts built to
// put line ends, wraps, tabs and UTF-8 sequences at block boundaries; and wherever one core would end
// otherwise (text that is not UTF-8, a budget about to run out), nothing kept and the store as it was.
#include "book/parallel_wrap.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/line_wrapper.h"
#include "objects/heap.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "support/gzip.h"
#include "support/temp_dir.h"
#include "support/text_pieces.h"
#include "system/cores.h"

namespace lecterna {
namespace {

using testing::TTempDir;

struct TRead {
    std::vector<std::string> Lines;
    std::int64_t Unshown = 0;
    std::int64_t Kept = 0;
    bool Utf8Failed = false;  // Auto met text that is not UTF-8
};

// Reading on one core through the wrapper's plain form.
TRead OneCore(const std::string& text, int width, int tab, TEncoding encoding) {
    TRead read;
    TLineWrapper wrapper(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(tab),
                         encoding != TEncoding::Cp437);
    TTextDecoder decoder(encoding);
    auto sink = [&](std::string_view line) { read.Lines.emplace_back(line); };
    auto feed = [&](std::string_view bytes) { wrapper.Feed(bytes, sink); };
    read.Utf8Failed = !(decoder.Feed(text, feed) && decoder.Finish(feed));
    wrapper.Finish(sink);
    read.Unshown = decoder.Unshown();
    read.Kept = decoder.Kept();
    return read;
}

std::vector<std::string> LinesOf(TLineStore& store) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < store.Count; ++i) out.emplace_back(StrView(static_cast<PString>(store.At(i))));
    return out;
}

std::string RandomText(std::mt19937& rng, std::size_t size, bool withBadBytes) {
    // Besides the common pieces: runs of empty lines, a character with no glyph, and a byte that is no UTF-8.
    std::vector<std::string> pieces = testing::TextPieces();
    pieces.insert(pieces.end(), {"\n\n\n", "\xE4\xB8\xAD", "\xFF"});
    const std::size_t kinds = pieces.size() - (withBadBytes ? 0 : 1);
    std::string text;
    while (text.size() < size) text += pieces[rng() % kinds];
    return text;
}

class ParallelWrap : public ::testing::Test {
protected:
    // Wraps file's text on cores with blocks of blockBytes into a fresh store.
    TParallelOutcome Wrap(const std::string& text, TParallelWrap how, std::int64_t& unshown,
                          const TFunctionRef<bool()>* cancel = nullptr) {
        const std::string path = dir.Write("c.txt", text);
        source = TChapterSource::Init(std::make_unique<TBufStream>(path, stOpenRead, 4096), false);
        EXPECT_NE(source, nullptr);
        store = TLineStore::Init(10, 10);
        return WrapOnCores(*source, *store, how, cancel, unshown);
    }

    TTempDir dir;
    std::unique_ptr<TChapterSource> source;
    std::unique_ptr<TLineStore> store;
};

TEST_F(ParallelWrap, GivesTheLinesOfOneCore) {
    std::mt19937 rng(7);
    const std::size_t blocks[] = {1, 3, 64, 700, 4096, 1 << 20};
    for (int round = 0; round < 36; ++round) {
        TParallelWrap how;
        how.Width = static_cast<std::uint8_t>(round % 4 == 0 ? 255 : round % 4 == 1 ? 1 : 1 + rng() % 80);
        how.TabSize = static_cast<std::uint8_t>(1 + rng() % 16);
        how.Workers = 1 + round % 3;
        how.BlockBytes = blocks[round % std::size(blocks)];
        how.Encoding = round % 3 == 0 ? TEncoding::Auto : round % 3 == 1 ? TEncoding::Utf8 : TEncoding::Cp437;
        std::string text = RandomText(rng, 2000 + rng() % 60000, how.Encoding != TEncoding::Auto);
        if (round % 6 == 3) text.insert(0, "\xEF\xBB\xBF");  // a mark: Auto reads the rest as UTF-8
        if (round % 6 == 3 && how.Encoding == TEncoding::Auto) text += "\xFF tail";
        SCOPED_TRACE("round " + std::to_string(round));
        const TRead expected = OneCore(text, how.Width, how.TabSize, how.Encoding);
        ASSERT_FALSE(expected.Utf8Failed);
        std::int64_t unshown = -1, kept = -1;
        how.Kept = &kept;
        ASSERT_EQ(Wrap(text, how, unshown), TParallelOutcome::Read);
        EXPECT_EQ(LinesOf(*store), expected.Lines);
        EXPECT_EQ(unshown, expected.Unshown);
        EXPECT_EQ(kept, expected.Kept);
        EXPECT_TRUE(store->Packed());
    }
}

// A gzip file is read through the same blocks, its bytes handed over by the source rather than read into
// the block straight from the file.
TEST_F(ParallelWrap, GzipGivesTheLinesOfThePlainText) {
    std::mt19937 rng(5);
    const std::string text = RandomText(rng, 300000, false);
    const TRead expected = OneCore(text, 60, 8, TEncoding::Auto);
    for (std::size_t block : {std::size_t{1}, std::size_t{5000}, std::size_t{1} << 20}) {
        SCOPED_TRACE("block " + std::to_string(block));
        const std::string path = dir.Write("c.txt.gz", testing::Gzip(text));
        source = TChapterSource::Init(std::make_unique<TBufStream>(path, stOpenRead, 4096), true);
        ASSERT_NE(source, nullptr);
        store = TLineStore::Init(10, 10);
        TParallelWrap how;
        how.TabSize = 8;
        how.BlockBytes = block;
        std::int64_t unshown = -1;
        ASSERT_EQ(WrapOnCores(*source, *store, how, nullptr, unshown), TParallelOutcome::Read);
        EXPECT_TRUE(source->Complete());
        EXPECT_EQ(LinesOf(*store), expected.Lines);
        EXPECT_EQ(unshown, expected.Unshown);
    }
}

// Line ends and text at the very edges: nothing, one byte, no line end at all, only line ends.
TEST_F(ParallelWrap, EdgesOfTheText) {
    const std::string texts[] = {"",
                                 "x",
                                 "\n",
                                 "\r",
                                 "\r\n",
                                 std::string(100000, 'q'),
                                 std::string(5000, '\n'),
                                 std::string(5000, '\r'),
                                 "one\rtwo\rthree\r",
                                 std::string(59, 'a') + "\n" + std::string(60, 'b') + "\n" + std::string(61, 'c')};
    for (const std::string& text : texts) {
        for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{61}}) {
            TParallelWrap how;
            how.Workers = 2;
            how.BlockBytes = block;
            SCOPED_TRACE(text.substr(0, 20) + " block " + std::to_string(block));
            std::int64_t unshown = -1;
            ASSERT_EQ(Wrap(text, how, unshown), TParallelOutcome::Read);
            EXPECT_EQ(LinesOf(*store), OneCore(text, 60, 1, TEncoding::Auto).Lines);
        }
    }
}

// Where one core would find the text is not UTF-8 (a bad byte anywhere, a sequence cut by the end), or the
// budget could refuse a line, nothing is kept: no line, no charge, the capacity as it was. The outcome says
// which, with the look-ahead or without.
TEST_F(ParallelWrap, LeavesTheStoreAsItWasWhereOneCoreWouldEndOtherwise) {
    std::mt19937 rng(3);
    const std::string good = RandomText(rng, 200000, false);
    struct TCase {
        const char* name;
        std::string text;
        std::size_t cap;  // SIZE_MAX: unlimited
        TParallelOutcome outcome;
    };
    const TCase cases[] = {
        {"a bad byte in the first block", "\xFF" + good, SIZE_MAX, TParallelOutcome::NotUtf8},
        {"a bad byte in the middle", good.substr(0, 100000) + "\xC3(" + good.substr(100000), SIZE_MAX,
         TParallelOutcome::NotUtf8},
        {"a bad byte near the end", good + "\x80" + good.substr(0, 1000), SIZE_MAX, TParallelOutcome::NotUtf8},
        {"a sequence cut by the end", good + "\xE2\x80", SIZE_MAX, TParallelOutcome::NotUtf8},
        {"a budget too small for the text", good, 150000, TParallelOutcome::OneCore},
        {"a budget that runs out before a late bad byte", good + "\xFF", 150000, TParallelOutcome::OneCore},
        {"no line end in megabytes", std::string(std::size_t{5} << 20, 'x'), SIZE_MAX, TParallelOutcome::OneCore},
    };
    for (const TCase& c : cases) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ahead ? ", looked ahead" : ""));
            const std::string path = dir.Write("c.txt", c.text);
            source = TChapterSource::Init(std::make_unique<TBufStream>(path, stOpenRead, 4096), false);
            TBufStream second(path, stOpenRead, 4096);
            store = TLineStore::Init(10, 10);
            THeapLimitScope cap(c.cap == SIZE_MAX ? SIZE_MAX : HeapUsed() + c.cap);
            const std::size_t used = HeapUsed();
            TParallelWrap how;
            how.Workers = 3;
            how.BlockBytes = 4096;
            if (ahead) {
                how.AheadFile = second.Handle();
                how.AheadBytes = static_cast<std::int64_t>(c.text.size());
                how.Lookouts = 3;
            }
            std::int64_t unshown = 0;
            EXPECT_EQ(WrapOnCores(*source, *store, how, nullptr, unshown), c.outcome);
            EXPECT_EQ(store->Count, 0);
            EXPECT_EQ(store->Limit(), 10);
            EXPECT_EQ(store->Status, 0);
            EXPECT_EQ(HeapUsed(), used);
        }
    }
}

TEST_F(ParallelWrap, CancelKeepsTheBlocksBeforeIt) {
    std::mt19937 rng(5);
    const std::string text = RandomText(rng, 300000, false);
    const TRead expected = OneCore(text, 60, 1, TEncoding::Auto);
    int asked = 0;
    auto stop = [&] { return ++asked == 2; };
    const TFunctionRef<bool()> cancel(stop);
    TParallelWrap how;
    how.Workers = 2;
    how.BlockBytes = 1000;
    std::int64_t unshown = 0;
    ASSERT_EQ(Wrap(text, how, unshown, &cancel), TParallelOutcome::Cancelled);
    const std::vector<std::string> kept = LinesOf(*store);
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), expected.Lines.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), expected.Lines.begin()));
}

// Runs body with the process on one processor, so that chapters are read on one core.
template <class F>
void OnOneCore(F body) {
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int i = 0; i < CPU_SETSIZE; ++i) {
        if (CPU_ISSET(i, &all)) {
            CPU_SET(i, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    body();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// A chapter long enough to be read on several cores: the lines, and under budgets that run out on the
// way, the lines kept, the dropped count and the budget's use, are those of one core; also for a text that a
// late byte shows to be code page 437, which both read again as such.
TEST(ParallelChapter, ReadsAsOneCoreDoesUnderAnyBudget) {
    if (UsableCores() < 2) GTEST_SKIP() << "one processor: chapters are read on one core only";
    TTempDir dir;
    std::mt19937 rng(11);
    const std::string clean = RandomText(rng, std::size_t{5} << 20, false);
    // One byte that is not UTF-8 late in a text beyond ASCII: code page 437 text after all.
    const std::string late = clean.substr(0, clean.size() * 99 / 100) + "\xFF" + clean.substr(clean.size() * 99 / 100);
    struct TFrom {  // a shorter chapter than usual on several cores, to keep the test quick
        TFrom() { SetParallelWrapFrom(std::int64_t{4} << 20); }
        ~TFrom() { SetParallelWrapFrom(0); }
    } from;
    ASSERT_GT(WrapWorkersFor(static_cast<std::int64_t>(clean.size())), 0);
    struct TResult {
        std::vector<std::string> Lines;
        std::int64_t Dropped = 0, Unshown = 0;
        std::size_t Used = 0;
        std::int32_t Limit = 0;
        TEncoding ReadAs = TEncoding::Auto;
    };
    for (const std::string* text : {&clean, &late}) {
        const std::string file = dir.Write("c.txt", *text);
        const std::string bookFile =
            dir.Write("b.bk", "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n[C]\r\nFILE=" + file + "\r\n");
        auto load = [&](std::size_t cap) {
            TResult r;
            const std::size_t before = HeapUsed();
            THeapLimitScope scope(cap == SIZE_MAX ? SIZE_MAX : before + cap);
            std::unique_ptr<TBook> book = TBook::Init(bookFile);
            if (!book || book->Count() < 2) return r;
            TChapter& c = *book->Chapter(1);
            for (std::int32_t i = 0; i < c.Lines->Count; ++i) r.Lines.emplace_back(c.Line(i));
            r.Dropped = c.DroppedLines;
            r.Unshown = c.UnshownChars;
            r.Used = HeapUsed() - before;
            r.Limit = c.Lines->Limit();
            r.ReadAs = c.ReadAs;
            return r;
        };
        for (std::size_t cap : {SIZE_MAX, std::size_t{6} << 20, std::size_t{3} << 20, std::size_t{200} << 10}) {
            SCOPED_TRACE(std::string(text == &late ? "late bad byte" : "clean") + ", cap " + std::to_string(cap));
            TResult one;
            OnOneCore([&] { one = load(cap); });
            const TResult many = load(cap);
            EXPECT_EQ(many.Lines, one.Lines);
            EXPECT_EQ(many.Dropped, one.Dropped);
            EXPECT_EQ(many.Unshown, one.Unshown);
            EXPECT_EQ(many.Used, one.Used);
            EXPECT_EQ(many.Limit, one.Limit);
            EXPECT_EQ(many.ReadAs, one.ReadAs);
            if (text == &late && cap == SIZE_MAX) {
                EXPECT_EQ(many.ReadAs, TEncoding::Cp437);
            }
        }
    }
}

}  // namespace
}  // namespace lecterna

namespace lecterna {
namespace {

// A loose text is read as text for a terminal only when it holds an ESC or a BS, on one core or several, and
// read on after its first screen: a plain one gives the lines of plain reading and no styles; one whose SGR
// or overstrike comes late (in a block after the first) still gets its styles, every other line as plain
// reading gives it.
TEST(ParallelChapter, TextForATerminalOnlyWhereItHoldsEscOrBs) {
    TTempDir dir;
    std::mt19937 rng(12);
    const std::string body = RandomText(rng, std::size_t{5} << 20, false) + "\n";
    struct TFrom {
        TFrom() { SetParallelWrapFrom(std::int64_t{4} << 20); }
        ~TFrom() { SetParallelWrapFrom(0); }
    } from;
    struct TRow {
        const char* name;
        std::string head, tail;  // around body
        std::string plain;  // what the styled end reads as
        std::uint8_t flags;  // its style
    };
    const TRow rows[] = {
        {"plain", "", "", "", 0},
        {"SGR at the end", "", "\x1b[1mlast\x1b[0m\n", "last\n", kStyleBold},
        {"overstrike at the end", "", "_\bl_\ba_\bs_\bt\n", "last\n", kStyleUnderline},
        {"SGR at the start", "\x1b[4mfirst\x1b[0m\n", "", "first\n", kStyleUnderline},
    };
    auto read = [&](const std::string& text, bool highlights, bool readOn) {
        const std::string path = dir.Write("t.txt", text);
        auto chapter = TChapter::Init("t");
        chapter->Path = path;
        TTextSettings settings;
        settings.Highlights = highlights;
        TChapter::SetReadOn(readOn);
        chapter->LoadText(60, settings);
        chapter->FinishReading();
        TChapter::SetReadOn(false);
        return chapter;
    };
    for (const TRow& row : rows) {
        for (int way = 0; way < 3; ++way) {
            const bool cores = way > 0, readOn = way == 2;
            SCOPED_TRACE(std::string(row.name) + (readOn ? ", read on" : cores ? ", several cores" : ", one core"));
            if (cores && UsableCores() < 2) continue;
            std::unique_ptr<TChapter> styled, plain;
            auto both = [&] {
                styled = read(row.head + body + row.tail, true, readOn);
                plain = read((row.head.empty() ? "" : row.plain) + body + (row.tail.empty() ? "" : row.plain), false,
                             false);
            };
            if (cores)
                both();
            else
                OnOneCore(both);
            ASSERT_EQ(styled->Lines->Count, plain->Lines->Count);
            for (std::int32_t i = 0; i < plain->Lines->Count; ++i) ASSERT_EQ(styled->Line(i), plain->Line(i)) << i;
            if (row.flags == 0) {
                EXPECT_TRUE(styled->Styles.Empty());
                continue;
            }
            const std::int32_t at = row.head.empty() ? plain->Lines->Count - 1 : 0;
            const auto spans = styled->Styles.Of(at);
            ASSERT_EQ(spans.size(), 1u);
            EXPECT_EQ(spans[0].Length, row.plain.size() - 1);
            EXPECT_EQ(spans[0].Style.Flags, row.flags);
        }
    }
}

}  // namespace
}  // namespace lecterna
