// The checks of the program's own files as statuses: each refusal by its kind, naming the file.
#include "system/own_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

TEST(OwnFiles, RefusalsByKindNamingTheFile) {
    struct Row {
        const char* name;
        // Makes what the check meets; the path to check.
        std::function<std::string(const TTempDir&)> make;
        bool folder;  // PrepareOwnFolder, else ReadOwnFile
        TStatusKind kind;
        int error = 0;
    } rows[] = {
        {"a missing file", [](const TTempDir& dir) { return dir / "state"; }, false, TStatusKind::Missing},
        {"a link to a file",
         [](const TTempDir& dir) {
             dir.Write("real", "x", 0600);
             std::filesystem::create_symlink(dir / "real", dir / "state");
             return dir / "state";
         },
         false, TStatusKind::Link},
        {"a folder for a file",
         [](const TTempDir& dir) {
             std::filesystem::create_directory(dir / "state");
             return dir / "state";
         },
         false, TStatusKind::WrongKind},
        {"a file others may write", [](const TTempDir& dir) { return dir.Write("state", "x", 0666); }, false,
         TStatusKind::OthersWrite},
        {"a file too large", [](const TTempDir& dir) { return dir.Write("state", "0123456789", 0600); }, false,
         TStatusKind::TooLarge},
        {"a file for a folder", [](const TTempDir& dir) { return dir.Write("own", "x", 0600); }, true,
         TStatusKind::WrongKind},
        {"a link to a folder",
         [](const TTempDir& dir) {
             std::filesystem::create_symlink(dir.Path(), dir / "own");
             return dir / "own";
         },
         true, TStatusKind::Link},
        {"a folder below a file, which the system refuses",
         [](const TTempDir& dir) { return dir.Write("file", "x", 0600) + "/own"; }, true, TStatusKind::System, ENOTDIR},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TTempDir dir;
        const std::string path = r.make(dir);
        std::string out = "stale";
        const TStatus status = r.folder ? PrepareOwnFolder(path) : ReadOwnFile(path, 4, out);
        EXPECT_EQ(status.Kind, r.kind);
        EXPECT_EQ(status.Error, r.error);
        EXPECT_EQ(status.File, path);
        if (!r.folder) {
            EXPECT_EQ(out, "");
        }
    }
}

TEST(OwnFiles, ForeignFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    TTempDir dir;
    const std::string path = dir.Write("state", "x", 0600);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    std::string out;
    EXPECT_EQ(ReadOwnFile(path, 4, out).Kind, TStatusKind::Foreign);
}

TEST(OwnFiles, OwnFileAndFolderAreTaken) {
    TTempDir dir;
    const std::string folder = dir / "a/b";
    EXPECT_TRUE(PrepareOwnFolder(folder).Ok());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    const std::string path = dir.Write("a/b/state", "text", 0600);
    std::string out;
    EXPECT_TRUE(ReadOwnFile(path, 4, out).Ok());
    EXPECT_EQ(out, "text");
}

}  // namespace
}  // namespace lecterna
