// The file writer's failures as statuses: the kind, the system's error number and the file each names.
#include "system/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

TEST(FileWrite, FailuresNameTheFileAndTheReason) {
    struct Row {
        const char* name;
        std::function<TStatus(const TTempDir&)> call;
        TStatusKind kind;
        int error;
        const char* file;  // in the folder
    } rows[] = {
        {"a fresh file in a missing folder",
         [](const TTempDir& dir) { return TWriteFile().CreateFresh(dir / "gone/new"); }, TStatusKind::System, ENOENT,
         "gone/new"},
        {"rewriting a missing file", [](const TTempDir& dir) { return TWriteFile().OpenExisting(dir / "none"); },
         TStatusKind::System, ENOENT, "none"},
        {"rewriting a folder",
         [](const TTempDir& dir) {
             ::mkdir((dir / "sub").c_str(), 0700);
             return TWriteFile().OpenExisting(dir / "sub");
         },
         TStatusKind::System, EISDIR, "sub"},
        {"reading a missing file",
         [](const TTempDir& dir) {
             std::string out = "stale";
             return ReadWholeFile(dir / "none", out);
         },
         TStatusKind::System, ENOENT, "none"},
        {"renaming a missing file, told by its name",
         [](const TTempDir& dir) { return RenameFile(dir / "none", dir / "to"); }, TStatusKind::System, ENOENT, "none"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TTempDir dir;
        const TStatus status = r.call(dir);
        EXPECT_FALSE(status);
        EXPECT_EQ(status.Kind, r.kind);
        EXPECT_EQ(status.Error, r.error);
        EXPECT_EQ(status.File, dir / r.file);
    }
}

// A device is not rewritten in place: refused, not tried.
TEST(FileWrite, DeviceIsRefused) {
    TWriteFile file;
    const TStatus status = file.OpenExisting("/dev/full");
    EXPECT_EQ(status.Kind, TStatusKind::Refused);
    EXPECT_EQ(status.Error, EINVAL);
    EXPECT_FALSE(file.IsOpen());
}

TEST(FileWrite, WrittenFileIsOk) {
    TTempDir dir;
    TWriteFile file;
    EXPECT_TRUE(file.CreateFresh(dir / "new").Ok());
    EXPECT_TRUE(file.Write("text").Ok());
    EXPECT_TRUE(file.Sync().Ok());
    EXPECT_TRUE(file.Close().Ok());
    std::string out;
    EXPECT_TRUE(ReadWholeFile(dir / "new", out).Ok());
    EXPECT_EQ(out, "text");
}

TEST(Status, DetailInTheHouseVoice) {
    struct Row {
        TStatus status;
        const char* detail;
    } rows[] = {
        {TStatus::Failure(ENOSPC, "book.bk"), "book.bk: no space left on device."},
        {TStatus::Refusal(EACCES, "book.bk"), "book.bk: permission denied."},
        {TStatus::Failure(EISDIR, "dir/x"), "dir/x: a folder."},
        {TStatus::Failure(ENOENT).About("named.bk"), "named.bk: not found."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.detail);
        EXPECT_FALSE(r.status.Ok());
        EXPECT_EQ(r.status.Detail(), r.detail);
    }
    // About names another file only for a failure: success stays plain.
    EXPECT_TRUE(TStatus().About("x").Ok());
    EXPECT_EQ(TStatus().About("x").File, "");
}

}  // namespace
}  // namespace lecterna
