// Writing files never destroys what is not ours: a device or FIFO is written
// into and stays, a link stays and its file is replaced, a file keeps its mode,
// and no name but the file's own is left in (or, where the file system makes
// unnamed files, ever appears in) its directory.
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/FileNodes.h"
#include "tests/support/TempDir.h"

using testing_support::MakeDevice;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TypeOf;

namespace {

// The names in the directory, sorted.
std::set<std::string> Listing(const std::string& directory)
{
    // The iterator's order is unspecified and it leaves out "." and "..". A set gives a fixed
    // order, so a listing can be compared whole, and a leftover temporary name shows up as an
    // extra entry.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would end
// the helper and let the test run on. It also declares var in the test's own scope, and an empty
// path means that no node could be made.
#define MAKE_DEVICE_OR_SKIP(var, dir, name, minor)                                              \
    const std::string var = MakeDevice(dir, name, minor);                                       \
    if (var.empty()) {                                                                          \
        GTEST_SKIP() << "device nodes cannot be made and opened here (mknod needs root, and a " \
                        "file system with devices): "                                           \
                     << std::strerror(errno);                                                   \
    }

}  // namespace

TEST(WriteFile, ADeviceIsWrittenIntoAndStaysADevice)
{
    TempDir dir;
    MAKE_DEVICE_OR_SKIP(null, dir, "null", 3);
    MAKE_DEVICE_OR_SKIP(full, dir, "full", 7);
    std::string problem;
    EXPECT_TRUE(platform::CanWriteFile(null, &problem)) << problem;
    EXPECT_TRUE(platform::WriteFile(null, "{}\n", &problem)) << problem;
    EXPECT_EQ(TypeOf(null), S_IFCHR);
    // A write error is told, with the system's reason, and the node stays.
    EXPECT_TRUE(platform::CanWriteFile(full, &problem)) << problem;
    // The trial before passes because a full device can be opened; it is the write that fails,
    // with ENOSPC. So a successful CanWriteFile does not promise that WriteFile will succeed.
    EXPECT_FALSE(platform::WriteFile(full, "{}\n", &problem));
    EXPECT_EQ(problem, "cannot write the file: No space left on device");
    EXPECT_EQ(TypeOf(full), S_IFCHR);
    // Replacing the node by a renamed file would have changed its type, and a temporary file
    // beside it would be listed here.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"full", "null"}));
}

TEST(WriteFile, AFifoIsWrittenIntoWhenReadAndIsAnErrorNotAWaitWhenNot)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string problem;
    EXPECT_TRUE(platform::CanWriteFile(fifo, &problem)) << problem;
    // A plain open for writing blocks until a reader comes, so an implementation that waited would
    // hang here. The trial just before succeeds all the same: a missing reader is reported by the
    // write.
    EXPECT_FALSE(platform::WriteFile(fifo, "{}\n", &problem));
    EXPECT_EQ(problem, "nothing reads from it");
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    // O_NONBLOCK lets this open return without a writer. The descriptor has to be open before
    // WriteFile is called and stay open until the read, as the pipe's bytes are lost once no end
    // is open.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(platform::WriteFile(fifo, "{\"a\": 1}\n", &problem)) << problem;
    char got[32] = {};
    // The text is 9 bytes with its newline. The zeroed buffer supplies the terminator for the
    // string comparison that follows.
    EXPECT_EQ(read(reader, got, sizeof got), 9);
    EXPECT_STREQ(got, "{\"a\": 1}\n");
    close(reader);
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"fifo"});
}

TEST(WriteFile, ASocketIsRefusedAndStays)
{
    TempDir dir;
    const std::string path = dir.File("socket");
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminator; the zeroed address and the one byte held back provide it.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket's node in the directory, so nothing needs to listen on
    // it.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::string problem;
    EXPECT_FALSE(platform::CanWriteFile(path, &problem));
    EXPECT_EQ(problem, "not a file, a device or a FIFO");
    EXPECT_FALSE(platform::WriteFile(path, "{}\n", &problem));
    EXPECT_EQ(TypeOf(path), S_IFSOCK);
    close(fd);
}

TEST(WriteFile, ALinkIsFollowedAndStaysAndTheFileKeepsItsMode)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.Write("real/report.json", "old");
    // 0604 is a mode that a newly made file would hardly get, so a replacement that did not carry
    // the old mode over is noticed. chmod sets it exactly, where a mode given at creation would
    // pass through the umask.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    // A chain: an absolute link to a relative one.
    std::filesystem::create_symlink("real/report.json", dir.File("relative"));
    // Writing to "link" has to go through "relative" to real/report.json. The relative step is
    // resolved from the directory holding that link, not from the working directory.
    std::filesystem::create_symlink(dir.File("relative"), dir.File("link"));
    // A link to no file yet makes the file it names.
    std::filesystem::create_symlink("real/new.json", dir.File("dangling"));
    std::string problem;
    for (const char* name : {"link", "dangling"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::CanWriteFile(dir.File(name), &problem)) << problem;
        // The text names the link it was written through, so a write that ended up in the other
        // link's file would be seen.
        ASSERT_TRUE(platform::WriteFile(dir.File(name), std::string("new ") + name, &problem)) << problem;
        EXPECT_EQ(TypeOf(dir.File(name)), S_IFLNK);
    }
    EXPECT_EQ(ReadFile(target), "new link");
    EXPECT_EQ(ReadFile(dir.File("real/new.json")), "new dangling");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"dangling", "link", "real", "relative"}));
    // The new files are made beside the links' targets. Neither directory may hold a name beyond
    // those the test made or asked for.
    EXPECT_EQ(Listing(dir.File("real")), (std::set<std::string>{"new.json", "report.json"}));
}

TEST(WriteFile, AFileIsWrittenWholeAndNothingElseIsLeft)
{
    TempDir dir;
    const std::string path = dir.File("report.json");
    const std::string text(1 << 20, 'x');
    std::string problem;
    ASSERT_TRUE(platform::CanWriteFile(path, &problem)) << problem;
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{}) << "the trial leaves nothing";
    ASSERT_TRUE(platform::WriteFile(path, text, &problem)) << problem;
    EXPECT_EQ(ReadFile(path), text);
    // Seven bytes over a file of 1048576: were the old file overwritten in place without
    // truncation, its tail would follow the new text.
    ASSERT_TRUE(platform::WriteFile(path, "shorter", &problem)) << problem;
    EXPECT_EQ(ReadFile(path), "shorter");
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"report.json"});
}

// Where the file system makes unnamed files, a new file is named only once it
// is whole: the directory never shows another name, and no named file is
// written to, so that a program killed while writing leaves nothing.
TEST(WriteFile, WhereTheFileSystemAllowsTheFileHasNoNameUntilWhole)
{
    TempDir dir;
    // The probe asks for the very feature the test depends on, in the directory where the file
    // will be written, since support differs between file systems. The unnamed file vanishes when
    // it is closed.
    const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) {
        GTEST_SKIP() << "the file system of " << dir.Path() << " makes no unnamed files: " << std::strerror(errno);
    }
    close(probe);
    // Non-blocking, so that the read fails once the queue is empty and ends the loop below;
    // otherwise it would wait for an event that never comes.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch has to be in place before the write, as earlier events are not reported. A name
    // can appear by creation, by linking or by a rename into the directory, and IN_MODIFY tells of
    // writes.
    ASSERT_GE(inotify_add_watch(watch, dir.Path().c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY), 0);
    std::string problem;
    ASSERT_TRUE(platform::WriteFile(dir.File("report.json"), std::string(1 << 20, 'x'), &problem)) << problem;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[1 << 16];
    std::set<std::string> named, modified;
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The name is present only when len is not zero, and len counts its padding too; so
            // the step to the next event is the fixed header plus len, not the length of the
            // string.
            const std::string name = event->len > 0 ? event->name : "";
            ((event->mask & IN_MODIFY) ? modified : named).insert(name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(named, std::set<std::string>{"report.json"});
    // Writes to the file while it is unnamed may be reported under some other name, which is
    // allowed. What must not appear is a write under the final name.
    for (const std::string& name : modified) {
        EXPECT_NE(name, "report.json") << "a named file was written to";
    }
    EXPECT_EQ(ReadFile(dir.File("report.json")), std::string(1 << 20, 'x'));
}

TEST(SameFile, OneFileUnderAnyNameIsTheSameAndTwoAreNot)
{
    TempDir dir;
    const std::string a = dir.Write("a.json", "a");
    dir.Write("b.json", "b");
    // A hard link has a path of its own but the same inode, so comparing resolved paths would not
    // be enough to find these two the same.
    std::filesystem::create_hard_link(a, dir.File("hard.json"));
    std::filesystem::create_symlink("a.json", dir.File("soft.json"));
    // The link's target does not exist, so there is no inode to compare; this pair can be matched
    // only by where the link leads.
    std::filesystem::create_symlink("new.json", dir.File("to-new.json"));
    std::filesystem::create_directory(dir.File("sub"));
    const std::string d = dir.Path();
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {a, a, true},
        {a, d + "/sub/../a.json", true},
        {a, d + "/./a.json", true},
        {a, d + "/hard.json", true},
        {a, d + "/soft.json", true},
        {a, d + "/b.json", false},
        // Files not there yet: by the place they would be.
        {d + "/new.json", d + "/sub/../new.json", true},
        {d + "/new.json", d + "/to-new.json", true},
        {d + "/new.json", d + "/other.json", false},
        {d + "/new.json", a, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " and " + c.b);
        // Both orders are asked, since the two paths may be handled differently when one exists
        // and the other does not.
        EXPECT_EQ(platform::SameFile(c.a, c.b), c.same);
        EXPECT_EQ(platform::SameFile(c.b, c.a), c.same);
    }
}

TEST(ReadWholeRegularFile, AFifoWithNoWriterALargerFileAndADirectoryAreUnfitAtOnce)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.Write("report.json", "12345");
    // Three outcomes are told apart: unfit without bytes, bytes, and neither for a file that is
    // not there. The limit is inclusive: 5 bytes are read under a limit of 5 and are unfit under
    // 4. The FIFO has no writer, so an open that blocked would hang the test.
    const struct {
        std::string path;
        std::size_t limit;
        bool unfit;
        const char* bytes;  // null: none
    } cases[] = {
        {fifo, 100, true, nullptr},
        {dir.Path(), 100, true, nullptr},
        {file, 4, true, nullptr},
        {file, 5, false, "12345"},
        {dir.File("none.json"), 100, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const platform::WholeFile got = platform::ReadWholeRegularFile(c.path.c_str(), c.limit);
        EXPECT_EQ(got.unfit, c.unfit);
        // An assertion that stops the test, as the bytes are dereferenced below.
        ASSERT_EQ(got.bytes.has_value(), c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(*got.bytes, c.bytes);
        }
    }
}
