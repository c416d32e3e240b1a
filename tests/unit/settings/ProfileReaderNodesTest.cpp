// The profile reader over files that are not profile files at all: a FIFO,
// devices, a file larger than the limit, one the user may not read.
#include "settings/ProfileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/TempDir.h"

using testing_support::TempDir;

TEST(ProfileReader, FilesThatAreNoProfileReadAsMissing)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.File("big.ini");
    {
        FILE* f = fopen(big.c_str(), "w");
        fputs("[s]\nk=v\n", f);
        ASSERT_EQ(ftruncate(fileno(f), 100 * 1024 * 1024), 0);
        fclose(f);
    }
    const std::string paths[] = {dir.Path(), fifo, "/dev/zero", "/dev/null", "/nonexistent/x.ini", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CProfileReader reader(path);
        EXPECT_EQ(reader.ReadString("s", "k", "-"), "-");
        CStringArray names;
        EXPECT_FALSE(reader.ReadKeyNames("s", names));
    }
    // A large file is read only as far as the limit; what lies there is found.
    CProfileReader large(big);
    EXPECT_EQ(large.ReadString("s", "k", "-"), "v");
}

TEST(ProfileReader, AnUnreadableFileReadsAsMissing)
{
    TempDir dir;
    const std::string path = dir.Write("secret.ini", "[s]\nk=v\n");
    chmod(path.c_str(), 0);
    chmod(dir.Path().c_str(), 0755);
    // Permissions do not bind the superuser: read as an ordinary user then.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(2);
        }
        CProfileReader reader(path);
        _exit(reader.ReadString("s", "k", "-") == "-" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
