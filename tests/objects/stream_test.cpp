/*
 * Exercises a buffered file stream on real files, a folder, FIFOs and a device that is full.
 * Buffers of a few bytes make reads and writes cross the buffer's edge, and Status and ErrorInfo
 * tell how an operation ended. Where a test looks at the file afterwards, the writing stream sits
 * in a scope of its own, so it is destroyed before the bytes are read back.
 */
#include "objects/stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// Peek shows bytes without moving past them, so each chunk has to be consumed before the next Peek
// can bring new ones. An empty view ends the loop both at the end and after an error, so callers
// look at Status to tell the two apart.
std::string ReadAll(TBufStream& s) {
    std::string out;
    for (std::string_view chunk = s.Peek(); !chunk.empty(); chunk = s.Peek()) {
        out += chunk;
        s.Consume(chunk.size());
    }
    return out;
}

TEST(BufStream, WritesAndReadsBackAcrossBufferEdges) {
    TTempDir dir;
    const std::string path = dir / "data.bin";
    std::string payload;
    // As 7 and 256 share no factor, the 1,000 bytes run through all 256 byte values, zero
    // included.
    for (int i = 0; i < 1000; ++i) payload += static_cast<char>(i * 7);
    {
        TBufStream out(path, stCreate, 7);  // a small buffer crosses its edge often
        ASSERT_EQ(out.Status, stOk);
        out.WriteStr("chapter");
        out.WriteStr(std::string(300, 'w'));  // cut to 255
        out.Write(payload.data(), payload.size());
        // WriteStr puts one length byte before the text: 8 bytes, then 256 for the cut string,
        // then 1,000 raw bytes, 1,264 in all. The count must hold whether or not the last bytes
        // have left the buffer.
        EXPECT_EQ(out.GetPos(), 1 + 7 + 1 + 255 + 1000);
        EXPECT_EQ(out.GetSize(), 1 + 7 + 1 + 255 + 1000);
        EXPECT_EQ(out.Status, stOk);
    }
    EXPECT_EQ(ReadFile(path).size(), 1264u);

    TBufStream in(path, stOpenRead, 5);
    ASSERT_EQ(in.Status, stOk);
    EXPECT_TRUE(in.IsRegular());
    EXPECT_EQ(in.ReadStr(), "chapter");
    EXPECT_EQ(in.ReadStr(), std::string(255, 'w'));
    std::string back(1000, '\0');
    in.Read(back.data(), back.size());
    EXPECT_EQ(back, payload);
    EXPECT_EQ(in.Status, stOk);

    // Seeks inside and outside the buffered bytes.
    for (std::int64_t pos : {std::int64_t{1}, std::int64_t{1263}, std::int64_t{3}, std::int64_t{600}}) {
        SCOPED_TRACE(pos);
        in.Seek(pos);
        EXPECT_EQ(in.GetPos(), pos);
        char c = 0;
        in.Read(&c, 1);
        EXPECT_EQ(c, ReadFile(path)[static_cast<std::size_t>(pos)]);
    }
}

TEST(BufStream, BulkReadingSeesEveryByteOnce) {
    TTempDir dir;
    std::string text = "line one\r\nline two\rthree\n";
    for (std::size_t bufSize : {std::size_t{1}, std::size_t{4}, std::size_t{32768}}) {
        SCOPED_TRACE(bufSize);
        TBufStream in(dir.Write("c.txt", text), stOpenRead, bufSize);
        EXPECT_EQ(ReadAll(in), text);
        EXPECT_EQ(in.Status, stOk);  // the end is no error for Peek
        EXPECT_EQ(in.GetPos(), static_cast<std::int64_t>(text.size()));
    }
}

TEST(BufStream, ReadingPastTheEndIsAStickyError) {
    TTempDir dir;
    TBufStream in(dir.Write("short", "abcd"), stOpenRead, 16);
    char buf[8];
    // The filler shows that the zeros found later were written by Read and not there before.
    std::memset(buf, '?', sizeof buf);
    in.Read(buf, 6);
    EXPECT_EQ(in.Status, stReadError);
    EXPECT_EQ(std::string(buf, 6), std::string("abcd\0\0", 6));  // what there was, then zeros

    // Sticky: reads give zeros, positions -1, until Reset.
    in.Read(buf, 1);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(in.ReadStr(), "");
    EXPECT_EQ(in.GetPos(), -1);
    EXPECT_TRUE(in.Peek().empty());
    in.Reset();
    in.Seek(1);
    in.Read(buf, 2);
    EXPECT_EQ(std::string(buf, 2), "bc");
    EXPECT_EQ(in.Status, stOk);
}

TEST(BufStream, ReportsFailedOpensAndReads) {
    TTempDir dir;
    TBufStream missing(dir / "none.txt", stOpenRead, 64);
    EXPECT_EQ(missing.Status, stInitError);
    EXPECT_EQ(missing.ErrorInfo, ENOENT);
    EXPECT_TRUE(missing.Peek().empty());
    EXPECT_EQ(missing.GetSize(), -1);

    // The file exists, so only the unknown mode can make this open fail.
    TBufStream badMode(dir.Write("f", "x"), 0x1234, 64);
    EXPECT_EQ(badMode.Status, stInitError);

    // A folder opens but cannot be read.
    TBufStream folder(dir.Path(), stOpenRead, 64);
    ASSERT_EQ(folder.Status, stOk);
    EXPECT_FALSE(folder.IsRegular());
    char c;
    folder.Read(&c, 1);
    EXPECT_EQ(folder.Status, stReadError);
    EXPECT_EQ(folder.ErrorInfo, EISDIR);

    // The file "f" was written for the bad mode above and opens normally here, so the error comes
    // from the negative position alone.
    TBufStream seek(dir / "f", stOpenRead, 64);
    seek.Seek(-1);
    EXPECT_EQ(seek.Status, stError);
}

TEST(BufStream, WriteToAFullDeviceFails) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TBufStream out("/dev/full", stOpenWrite, 16);
    ASSERT_EQ(out.Status, stOk);
    out.Write("abc", 3);  // still buffered
    EXPECT_EQ(out.Status, stOk);
    out.Flush();
    EXPECT_EQ(out.Status, stWriteError);
    EXPECT_EQ(out.ErrorInfo, ENOSPC);

    TBufStream big("/dev/full", stOpenWrite, 4);
    big.Write("abcdefgh", 8);  // a full buffer goes out at once
    EXPECT_EQ(big.Status, stWriteError);
}

TEST(BufStream, WritesAfterReadingAtTheReadPosition) {
    TTempDir dir;
    const std::string path = dir.Write("rw", "0123456789");
    {
        // The whole file fits in this buffer, so reading 3 bytes may fetch all 10. The write must
        // still land at offset 3, where the caller stands, and not where the fetching stopped.
        TBufStream rw(path, stOpen, 64);
        char buf[3];
        rw.Read(buf, 3);
        rw.Write("XY", 2);
        EXPECT_EQ(rw.GetPos(), 5);
        rw.Read(buf, 2);  // the write is flushed first, reading goes on after it
        EXPECT_EQ(std::string(buf, 2), "56");
        EXPECT_EQ(rw.Status, stOk);
    }
    EXPECT_EQ(ReadFile(path), "012XY56789");
}

TEST(BufStream, FifosNeverBlockTheOpen) {
    TTempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // No writer: opens at once and reads as empty.
    {
        TBufStream in(fifo, stOpenRead, 64);
        ASSERT_EQ(in.Status, stOk);
        EXPECT_FALSE(in.IsRegular());
        EXPECT_TRUE(in.Peek().empty());
        char c;
        in.Read(&c, 1);
        EXPECT_EQ(in.Status, stReadError);
    }
    // No reader: writing is refused at once.
    {
        TBufStream out(fifo, stOpenWrite, 64);
        EXPECT_EQ(out.Status, stInitError);
        EXPECT_EQ(out.ErrorInfo, ENXIO);
    }
    // With a reader, bytes go through in order.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        TBufStream out(fifo, stOpenWrite, 4);
        ASSERT_EQ(out.Status, stOk);
        out.Write("hello, pipe", 11);
        out.Flush();
        EXPECT_EQ(out.Status, stOk);
    }
    char buf[32];
    // The pipe keeps its bytes after the writer has closed, as long as this reader stays open.
    ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "hello, pipe");
}

}  // namespace
}  // namespace lecterna
