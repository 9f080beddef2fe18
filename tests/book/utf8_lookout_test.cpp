// The lookout's answer against the decoder reading the whole text from its start: the same verdict for
// bad bytes anywhere (at stripe cuts, in long runs of characters beyond ASCII, a sequence cut by the end),
// and a bound no earlier than the first bad byte.
#include "book/utf8_lookout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "book/text_decoder.h"
#include "objects/stream.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

// The offset of the first byte Auto fails at when reading from the start: -1 when the text is UTF-8. A
// prefix that fails stays failing as it grows, so the shortest one is searched for.
std::int64_t FirstBad(const std::string& text) {
    auto none = [](std::string_view) {};
    auto fails = [&](std::size_t n) {
        TTextDecoder decoder(TEncoding::Auto);
        return !decoder.Feed(std::string_view(text).substr(0, n), none);
    };
    if (!fails(text.size())) {
        TTextDecoder decoder(TEncoding::Auto);
        return decoder.Feed(text, none) && decoder.Finish(none) ? -1 : static_cast<std::int64_t>(text.size()) - 1;
    }
    std::size_t low = 0, high = text.size();  // fails(high), not fails(low)
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        (fails(mid) ? high : low) = mid;
    }
    return static_cast<std::int64_t>(high) - 1;
}

std::int64_t Answer(const std::string& path, std::int64_t bytes, int threads, bool& started) {
    TBufStream file(path, stOpenRead, 4096);
    TUtf8Lookout lookout;
    started = lookout.Start(file.Handle(), bytes, threads);
    if (!started) return -1;
    while (!lookout.Done()) std::this_thread::yield();
    return lookout.NotUtf8Within();
}

TEST(Utf8Lookout, AnswersAsReadingFromTheStart) {
    testing::TTempDir dir;
    std::mt19937 rng(17);
    const std::string pieces[] = {"plain words ",
                                  "\n",
                                  "\xC3\xA9",
                                  "\xE4\xB8\xAD",
                                  "\xF0\x9F\x98\x80",
                                  "\xEE\xBE\x80",
                                  std::string(9000, 'a'),
                                  std::string(3000, '\xC3') + "x"};
    const std::string bad[] = {"\xFF", "\xC3(", "\xE4\xB8", "\x80", "\xED\xA0\x80"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const std::size_t size = 1000 + rng() % 200000;
        // Long runs of two-byte characters with no ASCII byte in them, so that some stripes are merged.
        const std::size_t kinds = round % 5 == 0 ? std::size(pieces) : std::size(pieces) - 1;
        while (text.size() < size) text += pieces[rng() % kinds];
        if (round % 4 != 0) text.insert(rng() % text.size(), bad[rng() % std::size(bad)]);
        if (round % 7 == 3) text += "\xE2\x80";  // cut by the end
        const std::int64_t first = FirstBad(text);
        const std::string path = dir.Write("c.txt", text);
        for (int threads : {1, 2, 3, 4}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", threads " + std::to_string(threads));
            bool started = false;
            const std::int64_t within = Answer(path, static_cast<std::int64_t>(text.size()), threads, started);
            ASSERT_TRUE(started);
            EXPECT_EQ(within >= 0, first >= 0);
            if (within >= 0) {
                EXPECT_GT(within, first);
            }
        }
    }
}

TEST(Utf8Lookout, LeavesATextWithAByteOrderMarkAlone) {
    testing::TTempDir dir;
    const std::string text = std::string(kByteOrderMark) + "a\xFF b\n";
    const std::string path = dir.Write("c.txt", text);
    bool started = true;
    EXPECT_EQ(Answer(path, static_cast<std::int64_t>(text.size()), 2, started), -1);
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace lecterna
