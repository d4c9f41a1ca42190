// How the tools write their files: a regular target replaced only once the
// new file is complete, a device or a link written straight, nothing ever
// removed but the tool's own temporary file, every error naming the path
// with exit status 1. First the shared writer, then each tool that uses it.
#include "command_run.h"
#include "output_file/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr unsigned MEMORY_DEVICES = 1; // the major number of /dev/null and /dev/full
constexpr unsigned NULL_DEVICE = 3;
constexpr unsigned FULL_DEVICE = 7;

class OutputFileTest : public test::ScratchFolderTest {
  protected:
    // A device node of our own in the scratch folder, so that no test can
    // take away the system's; skips the test where nodes cannot be made.
    std::string device(const std::string& name, unsigned minor)
    {
        const std::string node = path(name);
        if (mknod(node.c_str(), S_IFCHR | 0666, makedev(MEMORY_DEVICES, minor)) != 0) return {};
        return node;
    }

    std::string file_with(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }

    // The folder holds exactly `names`: no temporary file left behind.
    void expect_only(std::vector<std::string> names) const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }
};

bool is_character_device(const std::string& path)
{
    return fs::is_character_file(fs::symlink_status(path));
}

TEST_F(OutputFileTest, ANewFileOrAnOldOneIsWrittenWholeAndNoTemporaryStays)
{
    std::string error;
    ASSERT_TRUE(cellview::write_output_file(path("new.txt"), "new", error)) << error;
    const std::string old = file_with("old.txt", "old contents, longer");
    ASSERT_TRUE(cellview::write_output_file(old, "replaced", error)) << error;
    EXPECT_EQ(test::read_file(path("new.txt")), "new");
    EXPECT_EQ(test::read_file(old), "replaced");
    expect_only({"new.txt", "old.txt"});
}

// Asked not to replace, the writer keeps a file that is there, also one
// that appears while it writes, and leaves no temporary.
TEST_F(OutputFileTest, WithoutReplacingAnExistingFileIsKeptAndTheWriteFails)
{
    std::string error;
    ASSERT_TRUE(cellview::write_output_file(path("new.txt"), "new", error, false)) << error;
    const std::string old = file_with("old.txt", "old");
    EXPECT_FALSE(cellview::write_output_file(old, "replaced", error, false));
    EXPECT_NE(error.find(old + ": cannot be written: it already exists"), std::string::npos) << error;

    cellview::OutputFile file;
    ASSERT_TRUE(file.open(path("late.txt"), error, false)) << error;
    ASSERT_TRUE(file.write("ours", error)) << error;
    file_with("late.txt", "theirs");
    EXPECT_FALSE(file.finish(error));
    EXPECT_EQ(test::read_file(path("new.txt")), "new");
    EXPECT_EQ(test::read_file(old), "old");
    EXPECT_EQ(test::read_file(path("late.txt")), "theirs");
    expect_only({"new.txt", "old.txt", "late.txt"});
}

TEST_F(OutputFileTest, AnUnfinishedFileLeavesTheTargetAsItWas)
{
    const std::string old = file_with("old.txt", "old");
    {
        cellview::OutputFile file;
        std::string error;
        ASSERT_TRUE(file.open(old, error)) << error;
        ASSERT_TRUE(file.write("half of the new", error)) << error;
    }
    EXPECT_EQ(test::read_file(old), "old");
    expect_only({"old.txt"});
}

TEST_F(OutputFileTest, DevicesAndLinksAreWrittenStraightAndStay)
{
    const std::string null = device("null", NULL_DEVICE);
    if (null.empty()) GTEST_SKIP() << "device nodes cannot be made here";
    const std::string linked = file_with("linked.txt", "before");
    fs::create_symlink(linked, path("link"));
    std::string error;
    EXPECT_TRUE(cellview::write_output_file(null, "gone", error)) << error;
    EXPECT_TRUE(cellview::write_output_file(path("link"), "through the link", error)) << error;
    EXPECT_TRUE(is_character_device(null));
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(test::read_file(linked), "through the link");
    expect_only({"null", "linked.txt", "link"});
}

TEST_F(OutputFileTest, WhatCannotBeWrittenIsReportedWithItsPathAndKept)
{
    const std::string full = device("full", FULL_DEVICE);
    if (full.empty()) GTEST_SKIP() << "device nodes cannot be made here";
    fs::create_directory(path("folder"));
    struct Case {
        std::string path;
        const char* cause;
    };
    const Case cases[] = {
        {full, "No space left on device"},
        {path("folder"), "Is a directory"},
        {path("no such folder/file"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(cellview::write_output_file(c.path, "bytes", error));
        EXPECT_EQ(error, c.path + ": cannot be written: " + c.cause);
    }
    EXPECT_TRUE(is_character_device(full));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    expect_only({"full", "folder"});
}

// Each tool, given a target it cannot fill: a full device, a folder, and a
// regular file on a disk that fills up (a file size limit stands in for
// one). Each exits 1 naming the path and leaves the target as it was.
struct Tool {
    const char* name;
    std::vector<std::string> arguments_before; // then the target, then arguments_after
    std::vector<std::string> arguments_after;
};

void PrintTo(const Tool& tool, std::ostream* out)
{
    *out << tool.name;
}

class ToolOutput : public OutputFileTest, public ::testing::WithParamInterface<Tool> {
  protected:
    test::CommandRun run_writing(const std::string& target, bool small_disk) const
    {
        const Tool& tool = GetParam();
        std::vector<std::string> arguments = {
            "-c", std::string(small_disk ? "ulimit -f 1; " : "") + "trap '' XFSZ; exec \"$0\" \"$@\"",
            program(tool.name)};
        arguments.insert(arguments.end(), tool.arguments_before.begin(), tool.arguments_before.end());
        arguments.push_back(target);
        arguments.insert(arguments.end(), tool.arguments_after.begin(), tool.arguments_after.end());
        return test::run_command("/bin/sh", arguments);
    }

    static std::string program(const std::string& name)
    {
        if (name == "snapshot-png" || name == "snapshot-cells") return SNAPSHOT_COMMAND;
        if (name == "ansi2image") return ANSI2IMAGE_COMMAND;
        if (name == "mzexe") return MZEXE_COMMAND;
        return FONT2CPP_COMMAND;
    }
};

TEST_P(ToolOutput, ATargetThatCannotBeFilledIsReportedAndLeftAsItWas)
{
    const std::string full = device("full", FULL_DEVICE);
    if (full.empty()) GTEST_SKIP() << "device nodes cannot be made here";
    fs::create_directory(path("folder"));
    const std::string old = file_with("old", std::string(4096, 'o'));
    struct Case {
        std::string target;
        bool small_disk;
    };
    for (const Case& c : {Case{full, false}, Case{path("folder"), false}, Case{old, true}}) {
        SCOPED_TRACE(c.target);
        const test::CommandRun run = run_writing(c.target, c.small_disk);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.target + ": cannot be written: "), std::string::npos) << run.output;
    }
    EXPECT_TRUE(is_character_device(full));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_EQ(test::read_file(old), std::string(4096, 'o'));
    expect_only({"full", "folder", "old"});
}

TEST_P(ToolOutput, ANullDeviceStaysADevice)
{
    const std::string null = device("null", NULL_DEVICE);
    if (null.empty()) GTEST_SKIP() << "device nodes cannot be made here";
    const test::CommandRun run = run_writing(null, false);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(is_character_device(null));
    expect_only({"null"});
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolOutput,
                         ::testing::Values(Tool{"snapshot-png", {"--frame", "10", "--png"}, {}},
                                           Tool{"snapshot-cells", {"--frame", "10", "--cells"}, {}},
                                           Tool{"ansi2image", {"--rows", "25", "--bin"}, {ANSI_ART}},
                                           Tool{"mzexe", {DOS_PROGRAM_ELF, CONTENT_IMAGE}, {}},
                                           Tool{"font2cpp", {}, {VGA_ROM}}),
                         [](const ::testing::TestParamInfo<Tool>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
