// OutputFile: what is on disk under the name before, during and after an output.
#include "fixtures.h"
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vl;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sorted set of names directly in folder, so a test can prove no temporary or stray file was
// left.
std::set<std::string> names(const std::string &folder) {
    std::set<std::string> out;
    for (const auto &e : fs::directory_iterator(folder))
        out.insert(e.path().filename());
    return out;
}

} // namespace

TEST(OutputFile, TheNameChangesOnlyOnCommitAndNothingElseStays) {
    vlt::TempDir dir;
    const std::string target = dir.file("out.csv");
    // An earlier file under the name and a file named target.part. They let the test show the
    // output neither changes the old file before commit nor uses or removes the .part name.
    std::ofstream(target) << "earlier";
    std::ofstream(target + ".part") << "mine";

    OutputFile a, b;
    ASSERT_TRUE(a.open(target));
    ASSERT_TRUE(b.open(target));
    EXPECT_NE(a.tempPath(), b.tempPath()) << "two outputs to one name do not share a file";
    ASSERT_TRUE(a.write("new,", 4));
    ASSERT_TRUE(a.write("rows", 4));
    // Writes go to a temporary, so the name keeps the earlier bytes until commit.
    EXPECT_EQ(contents(target), "earlier");
    // Discarding b removes its temporary. After a's commit, only the two starting names remain.
    b.discard();
    ASSERT_TRUE(a.commit()) << a.error();
    EXPECT_EQ(contents(target), "new,rows");
    EXPECT_EQ(contents(target + ".part"), "mine");
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"out.csv", "out.csv.part"}));

    // An output abandoned halfway leaves the earlier file and no other.
    {
        // c goes out of scope with neither commit nor discard. Its temporary must vanish and the
        // committed file must stay.
        OutputFile c;
        ASSERT_TRUE(c.open(target));
        ASSERT_TRUE(c.write("half", 4));
    }
    EXPECT_EQ(contents(target), "new,rows");
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"out.csv", "out.csv.part"}));

    // A new file gets the permissions of any new file, not the private ones of a temporary.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeFileAtomic(dir.file("fresh.txt"), "x", 1));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(OutputFile, RefusesNamesThatAreNoRegularFile) {
    vlt::TempDir dir;
    fs::create_directory(dir.file("folder"));
    // A FIFO stands for a name that exists but is no regular file.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char *error;
    } cases[] = {
        {dir.file("folder"), "is a folder"},
        {dir.file("pipe"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {dir.file("missing/out.csv"), "cannot create a file: No such file or directory"},
    };
    // Each refusal returns false and sets error to exactly the text shown.
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomic(c.path, "x", 1, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    // No refused write left a temporary, and nothing was created inside the folder.
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"folder", "pipe"}));
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
    // A name that does not exist yet, in an existing folder, is an acceptable target: the error is
    // empty.
    EXPECT_EQ(outputTargetError(dir.file("new.csv")), "");
}

TEST(InputFile, OnlyRegularFilesWithinTheLimitAreRead) {
    vlt::TempDir dir;
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::ofstream(dir.file("small")) << "bytes";
    // Sparse: a size over the limit without the disk it would take.
    ASSERT_EQ(::truncate((std::ofstream(dir.file("large")), dir.file("large")).c_str(), kInputFileLimit + 1),
              0);
    // The comma expression first creates the empty file through a temporary ofstream, then passes
    // its path to truncate. limit is exactly kInputFileLimit bytes, while large is one byte more.
    ASSERT_EQ(::truncate((std::ofstream(dir.file("limit")), dir.file("limit")).c_str(), kInputFileLimit), 0);
    // The link is followed to the pipe, so it is refused like the pipe itself.
    fs::create_symlink(dir.file("pipe"), dir.file("link-to-pipe"));
    const struct {
        std::string path;
        const char *error; // empty: read
    } cases[] = {
        {dir.file("small"), ""},
        {dir.file("limit"), ""},
        {dir.file("large"), "is larger than 16 MB"},
        {dir.file("pipe"), "is not a regular file"},
        {dir.file("link-to-pipe"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.file("folder"), "is a folder"},
        {dir.file("missing"), "No such file or directory"},
    };
    for (const auto &c : cases) {
        std::string bytes = "earlier", error;
        // readInputFile returns true exactly when no error text is set. On success, bytes holds
        // the file's contents in place of the earlier value.
        EXPECT_EQ(readInputFile(c.path, kInputFileLimit, bytes, error), *c.error == '\0') << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        if (*c.error == '\0') {
            // small holds the 5 bytes written, and limit reads as kInputFileLimit zero bytes.
            EXPECT_EQ(bytes.size(), c.path == dir.file("small") ? 5u : kInputFileLimit) << c.path;
        }
    }
}

TEST(OutputFile, CommitNewNeverReplacesAFile) {
    vlt::TempDir dir;
    const std::string target = dir.file("EM1_Cold room.QDRec");
    std::ofstream(target) << "first";
    // The name and its -2 form are both taken, so commitNew must move on to the next free number.
    std::ofstream(dir.file("EM1_Cold room-2.QDRec")) << "second";
    // Two writers that chose the same free name at the same moment, as two stations do.
    OutputFile a, b;
    ASSERT_TRUE(a.open(target) && a.write("third", 5));
    ASSERT_TRUE(b.open(target) && b.write("fourth", 6));
    // a commits first and takes -3. b then finds -3 taken and takes -4, and neither replaces an
    // existing file.
    ASSERT_TRUE(a.commitNew()) << a.error();
    ASSERT_TRUE(b.commitNew()) << b.error();
    EXPECT_EQ(a.path(), dir.file("EM1_Cold room-3.QDRec"));
    EXPECT_EQ(b.path(), dir.file("EM1_Cold room-4.QDRec"));
    EXPECT_EQ(contents(target), "first");
    EXPECT_EQ(contents(dir.file("EM1_Cold room-2.QDRec")), "second");
    EXPECT_EQ(contents(a.path()), "third");
    EXPECT_EQ(contents(b.path()), "fourth");
    EXPECT_EQ(names(dir.path()).size(), 4u) << "no temporary is left";

    // numberedPath puts -N before the last extension of the file name only. A dot in a folder name
    // does not count, and a name whose only dot leads it, like .hidden, gets the number at its
    // end.
    for (const auto &[path, numbered] : std::vector<std::pair<std::string, std::string>>{
             {"a/x.QDRec", "a/x-2.QDRec"}, {"x", "x-2"}, {"a.b/x", "a.b/x-2"}, {"a/.hidden", "a/.hidden-2"}})
        EXPECT_EQ(numberedPath(path, 2), numbered);
}

TEST(OutputFile, ALinkUnderTheNameIsReplacedNotFollowed) {
    vlt::TempDir dir;
    std::ofstream(dir.file("victim.conf")) << "important";
    // out.csv is a link to a file that must keep its bytes; dangling.csv is a link into a folder
    // that does not exist.
    fs::create_symlink(dir.file("victim.conf"), dir.file("out.csv"));
    fs::create_symlink(dir.file("nowhere/gone.conf"), dir.file("dangling.csv"));
    for (const char *name : {"out.csv", "dangling.csv"}) {
        std::string error;
        ASSERT_TRUE(writeFileAtomic(dir.file(name), "rows", 4, &error)) << name << ": " << error;
        // Each name ends up a regular file holding the new bytes, and the link itself is replaced.
        EXPECT_FALSE(fs::is_symlink(dir.file(name))) << name;
        EXPECT_EQ(contents(dir.file(name)), "rows") << name;
    }
    // The linked file kept its bytes, and the dangling link's folder was never created.
    EXPECT_EQ(contents(dir.file("victim.conf")), "important");
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

// A temporary carries its writer's pid; one left by a writer that is gone is found and removed.
TEST(OutputFile, SignalsAndStaleTemporariesLeaveNoneBehind) {
    vlt::TempDir dir;
    const std::string target = dir.file("rec.QDRec");
    // SIGTERM while the bytes are being written, as a user's Ctrl+C or a stop would come.
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child installs the handlers, leaves a half-written temporary and raises the signal.
        // Exit code 3 would mark a failed open or write, and 4 a signal that did not end the
        // process.
        if (child == 0) {
            removeTemporariesOnSignal();
            OutputFile out;
            if (!out.open(target) || !out.write("half", 4))
                ::_exit(3);
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must still die of that same signal once its temporary is removed.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // The message is built only on failure, when the folder holds a name, so begin() is valid
        // there.
        EXPECT_TRUE(fs::is_empty(dir.path())) << *names(dir.path()).begin();
    }

    // SIGKILL cannot be caught: the next station cleans up after the writer that is gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGKILL ends the child with its temporary still on disk.
    if (child == 0) {
        OutputFile out;
        if (!out.open(target) || !out.write("half", 4))
            ::_exit(3);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(names(dir.path()).size(), 1u);
    const std::string left = *names(dir.path()).begin();
    // The temporary's name is a dot, the target name, a dot, the writer's pid, a dot, then six
    // more characters.
    EXPECT_TRUE(left.starts_with(".rec.QDRec." + std::to_string(child) + ".") &&
                left.size() == std::string(".rec.QDRec..XXXXXX").size() + std::to_string(child).size())
        << left;
    OutputFile mine; // a live writer's temporary stays
    ASSERT_TRUE(mine.open(target));
    std::ofstream(dir.file("rec.QDRec")) << "saved";
    std::ofstream(dir.file(".notes.txt")) << "a user's";
    // A user's file that looks like one, of a process that is gone too, but of no output asked for.
    const std::string look = ".notes." + std::to_string(child) + ".backup";
    std::ofstream(dir.file(look)) << "a user's";
    // Only the dead child's temporary for a .QDRec target is removed, and the count returned is 1.
    // The user's look-alike name fails the suffix list and stays.
    EXPECT_EQ(removeStaleTemporaries(dir.path(), {".csv", ".QDRec"}), 1);
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"rec.QDRec", ".notes.txt", look,
                                                        fs::path(mine.tempPath()).filename().string()}));
}

TEST(FolderLock, HeldUntilItsProcessEndsHoweverItEnds) {
    vlt::TempDir dir;
    int ready[2];
    // The pipe makes the parent wait until the child has taken the lock, so the next attempt runs
    // while the lock is held.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child holds the lock and waits in pause until it is killed.
        FolderLock held;
        const char ok = held.lock(dir.path()) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    FolderLock second;
    // A second holder fails, and inUse reports that the folder is held.
    EXPECT_FALSE(second.lock(dir.path()));
    EXPECT_TRUE(second.inUse());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Once the holder is killed and reaped, the lock is free again with nothing to clean up.
    EXPECT_TRUE(second.lock(dir.path())) << second.error();
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the lock adds nothing to the folder";
    // Another FolderLock in the same process is refused as well while second holds the lock.
    FolderLock third;
    EXPECT_FALSE(third.lock(dir.path()));
    EXPECT_TRUE(third.inUse());
    ::close(ready[0]);
    ::close(ready[1]);
}
