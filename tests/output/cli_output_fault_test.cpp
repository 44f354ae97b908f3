// Every file ventrolog-cli writes, onto a full disk and onto names that are not regular files:
// exit 1 with a message, no file left, and what was there before untouched.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vlt::CliRun;

CliRun runCli(const std::string &args, const vlt::TempDir &dir) {
    return vlt::runCliWith("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=UTC ", VENTROLOG_CLI,
                           args, dir);
}

std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The writers, each with the name it writes and the room left for it on the disk: less than
// the file needs (checked below on a disk with room), or none for the small ones.
struct Writer {
    const char *name;
    std::string args; // with OUT for the target
    const char *target;
    uintmax_t room;
};

std::vector<Writer> writers(const std::string &record) {
    return {
        {"csv", "export " + record + " -o OUT", "out.csv", 8192},
        {"text", "export " + record + " -o OUT", "out.txt", 8192},
        {"workbook", "export " + record + " -o OUT", "out.xlsx", 8192},
        {"data list PDF", "print " + record + " --list -o OUT", "list.pdf", 8192},
        {"trend PDF", "print " + record + " --trend -o OUT", "trend.pdf", 8192},
        {"report PDF", "report " + record + " -o OUT", "report.pdf", 8192},
        {"readings", "--demo=8 watch --count 2 -o OUT", "watch.csv", 0},
        {"record file", "--demo=1 --yes download -o OUT", "rec.QDRec", 0},
    };
}

std::string withTarget(const Writer &w, const std::string &target) {
    std::string args = w.args;
    args.replace(args.find("OUT"), 3, target);
    return args;
}

class CliOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // 6,000 samples: every export and the data list far larger than the room left.
        std::vector<std::vector<uint8_t>> samples;
        for (int i = 0; i < 6000; ++i)
            samples.push_back(vlt::compact(600 + i % 50, 500 + i % 70));
        auto buf = vlt::rawTest(1, vlt::basicParam(6000), samples);
        record = dir.file("cold.QDRec");
        ASSERT_TRUE(vl::writeRecordFile(record, *buf, 1));
    }
    vlt::TempDir dir;
    std::string record;
};

// A small filesystem of its own, mounted when the tests run as root.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string &path) : path_(path) {
        fs::create_directory(path_);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills the disk so that only `room` bytes are left.
    bool leave(uintmax_t room) {
        fs::remove(path_ + "/filler");
        struct statvfs st {};
        if (::statvfs(path_.c_str(), &st) != 0)
            return false;
        const uintmax_t avail = uintmax_t(st.f_bavail) * st.f_frsize;
        if (avail < room)
            return false;
        std::ofstream(path_ + "/filler", std::ios::binary) << std::string(avail - room, 'x');
        return ::statvfs(path_.c_str(), &st) == 0 && uintmax_t(st.f_bavail) * st.f_frsize <= room;
    }

  private:
    std::string path_;
    bool mounted_ = false;
};

} // namespace

TEST_F(CliOutput, AFullDiskUnderEachWriterLeavesNoFileAndFails) {
    SmallDisk disk(dir.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small filesystem needs root";
    for (const Writer &w : writers(record)) {
        SCOPED_TRACE(w.name);
        // With room, the file is larger than what the full disk will leave.
        const std::string roomy = dir.file(w.target);
        const CliRun ok = runCli(withTarget(w, roomy), dir);
        ASSERT_EQ(ok.exitCode, 0) << ok.err;
        ASSERT_GT(fs::file_size(roomy), w.room);

        // An earlier file under the name, and a user's own file beside it with the old
        // temporary-file name.
        const std::string target = dir.file("disk/") + w.target;
        writeFile(target, "earlier");
        writeFile(target + ".part", "mine");
        ASSERT_TRUE(disk.leave(w.room));
        const CliRun r = runCli(withTarget(w, target), dir);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
        // The reason in our message, and no library's own line beside it.
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("[ERROR]"), std::string::npos) << r.err;
        EXPECT_EQ(contents(target), "earlier");
        EXPECT_EQ(contents(target + ".part"), "mine");
        for (const auto &entry : fs::directory_iterator(dir.file("disk"))) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(name == "filler" || name == w.target || name == std::string(w.target) + ".part")
                << "left behind: " << name;
        }
        fs::remove(target);
        fs::remove(target + ".part");
    }
}

TEST_F(CliOutput, ATargetThatIsNoRegularFileIsRefused) {
    for (const Writer &w : writers(record)) {
        // Names of the writer's type: a pipe, a folder and (root only) a device node of the
        // null device, made in the test's folder.
        const std::string fifo = dir.file(std::string("pipe-") + w.target);
        const std::string folder = dir.file(std::string("folder-") + w.target);
        const std::string node = dir.file(std::string("node-") + w.target);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fs::create_directory(folder);
        const bool haveNode = ::geteuid() == 0 && ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
        std::vector<std::string> targets = {fifo, folder};
        if (haveNode)
            targets.push_back(node);
        for (const std::string &target : targets) {
            SCOPED_TRACE(std::string(w.name) + " onto " + target);
            const CliRun r = runCli(withTarget(w, target), dir);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
        }
        struct stat st {};
        ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
        if (haveNode) {
            ASSERT_EQ(::stat(node.c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node was replaced";
        }
    }
    for (const auto &entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name.starts_with("pipe-") || name.starts_with("folder-") || name.starts_with("node-") ||
                    name == "cold.QDRec" || name == "stderr.txt")
            << "left behind: " << name;
    }
}

// Root writes into a world-writable sticky folder where another user planted a link under the
// output's name: the link is replaced, its target never written; a dangling link is no error.
TEST_F(CliOutput, ALinkPlantedUnderTheNameIsReplacedNotFollowed) {
    const passwd *other = ::getpwnam("nobody");
    if (::geteuid() != 0 || !other)
        GTEST_SKIP() << "needs root and a second user";
    const std::string sticky = dir.file("sticky"), victim = dir.file("victim");
    fs::create_directory(sticky);
    fs::create_directory(victim);
    // The folder is the other user's, so the kernel's own guard on sticky folders lets root
    // follow the links, as it does wherever that guard is off.
    ASSERT_EQ(::chown(sticky.c_str(), other->pw_uid, other->pw_gid), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    writeFile(victim + "/important.conf", "important");
    for (const Writer &w : writers(record)) {
        SCOPED_TRACE(w.name);
        const std::string target = sticky + "/" + w.target, dangling = sticky + "/dangling-" + w.target;
        fs::create_symlink(victim + "/important.conf", target);
        fs::create_symlink(victim + "/none.conf", dangling);
        ASSERT_EQ(::lchown(target.c_str(), other->pw_uid, other->pw_gid), 0);
        ASSERT_EQ(::lchown(dangling.c_str(), other->pw_uid, other->pw_gid), 0);
        for (const std::string &name : {target, dangling}) {
            const CliRun r = runCli(withTarget(w, name), dir);
            EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
            EXPECT_FALSE(fs::is_symlink(name)) << name;
            EXPECT_TRUE(fs::is_regular_file(name)) << name;
        }
        EXPECT_EQ(contents(victim + "/important.conf"), "important");
        EXPECT_FALSE(fs::exists(victim + "/none.conf"));
    }
}

TEST_F(CliOutput, AUsersPartFileSurvivesAGoodExport) {
    const std::string out = dir.file("out.csv");
    writeFile(out + ".part", "mine");
    const CliRun r = runCli("export " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(contents(out + ".part"), "mine");
    EXPECT_EQ(contents(out).substr(0, 7), "Record,");
}
