// OutputFile: what is on disk under the name before, during and after an output.
#include "fixtures.h"
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

using namespace vl;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    std::ofstream(target) << "earlier";
    std::ofstream(target + ".part") << "mine";

    OutputFile a, b;
    ASSERT_TRUE(a.open(target));
    ASSERT_TRUE(b.open(target));
    EXPECT_NE(a.tempPath(), b.tempPath()) << "two outputs to one name do not share a file";
    ASSERT_TRUE(a.write("new,", 4));
    ASSERT_TRUE(a.write("rows", 4));
    EXPECT_EQ(contents(target), "earlier");
    b.discard();
    ASSERT_TRUE(a.commit()) << a.error();
    EXPECT_EQ(contents(target), "new,rows");
    EXPECT_EQ(contents(target + ".part"), "mine");
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"out.csv", "out.csv.part"}));

    // An output abandoned halfway leaves the earlier file and no other.
    {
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
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomic(c.path, "x", 1, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"folder", "pipe"}));
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
    EXPECT_EQ(outputTargetError(dir.file("new.csv")), "");
}
