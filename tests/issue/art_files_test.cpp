// Reading the art named on a command line: files as they are, folders as
// their art files sorted by name with their subfolders walked, and one
// line for each path that cannot be read, never a hang on links that loop
// or pipes.
#include "command_run.h"
#include "host/issue/art_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds small trees of files, folders, links and a pipe in a scratch folder, passes paths in them
// to read_art_paths and checks the two lists it returns, the files read and the errors. Both
// follow the order of the paths given and, inside a folder, the order of names, so the tests can
// check them by index. A path that fails adds an error and leaves the others to be read.
class ArtFiles : public test::ScratchFolderTest {
  protected:
    void write(const std::string& name, const std::string& text) const
    {
        // Makes whatever folders the file needs, and does nothing for those that exist, so a test
        // can name a deep file straight away.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a test reads it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(ArtFiles, ReadAFolderAsItsArtFilesSortedByName)
{
    write("b.ans", "B");
    write("a.NFO", "A");
    write("c.bin", "C");
    write("notes.md", "not art");
    // A folder named like an art file: it must not be counted as one, and as an empty subfolder it
    // is no error either.
    std::filesystem::create_directory(path("sub.ans"));
    const host::issue::ReadArt read = host::issue::read_art_paths({directory_.string()});
    ASSERT_TRUE(read.errors.empty());
    ASSERT_EQ(read.files.size(), 3u);
    EXPECT_EQ(read.files[0].name, path("a.NFO"));
    EXPECT_EQ(read.files[1].name, path("b.ans"));
    EXPECT_EQ(read.files[2].name, path("c.bin"));
    EXPECT_EQ(read.files[1].bytes, std::vector<uint8_t>{'B'});
}

TEST_F(ArtFiles, ReadANamedFileWhateverItsEnding)
{
    write("drawing.data", "D");
    const host::issue::ReadArt read = host::issue::read_art_paths({path("drawing.data")});
    ASSERT_TRUE(read.errors.empty());
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, path("drawing.data"));
}

TEST_F(ArtFiles, SayWhatIsWrongWithEachPathInOneLine)
{
    std::filesystem::create_directory(path("empty"));
    // The folder is not empty, so the error it earns is about art and not about files in general.
    write("empty/readme.md", "no art here");
    write("good.ans", "G");
    const host::issue::ReadArt read =
        host::issue::read_art_paths({path("missing.ans"), path("empty"), path("good.ans")});
    ASSERT_EQ(read.errors.size(), 2u);
    EXPECT_EQ(read.errors[0], path("missing.ans") + ": no such file or folder");
    EXPECT_EQ(read.errors[1].rfind(path("empty") + ": holds no art files", 0), 0u) << read.errors[1];
}

TEST_F(ArtFiles, WalkSubfoldersInNameOrderLabellingEachFileByItsPathInTheFolder)
{
    write("top/z.ans", "Z");
    write("top/disk2/FILE_ID.DIZ", "second");
    write("top/disk1/FILE_ID.DIZ", "first");
    write("top/a.ans", "A");
    write("top/disk1/deeper/b.xb", "B");
    // A folder whose name begins with a dot is passed over, without an error.
    write("top/.hidden/c.ans", "C");
    const host::issue::ReadArt read = host::issue::read_art_paths({path("top")});
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    std::vector<std::string> labels;
    for (const host::issue::ArtFile& file : read.files)
        labels.push_back(file.label);
    // Files and folders sort together: disk1 and disk2 are walked in their places between a.ans
    // and z.ans.
    EXPECT_EQ(labels, (std::vector<std::string>{"a.ans", "disk1/FILE_ID.DIZ", "disk1/deeper/b.xb",
                                                "disk2/FILE_ID.DIZ", "z.ans"}));
    ASSERT_EQ(read.files.size(), 5u);
    EXPECT_EQ(read.files[1].name, path("top") + "/disk1/FILE_ID.DIZ");
    // The two FILE_ID.DIZ hold different words, which proves that the fourth file is the one from
    // disk2.
    EXPECT_EQ(read.files[3].bytes, (std::vector<uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
}

TEST_F(ArtFiles, ListLinksThatLoopOrLeadNowhereAndPipesWithoutFollowingThem)
{
    write("top/a.ans", "A");
    std::filesystem::create_directory_symlink(path("top"), path("top/back_to_top"));
    // A link to itself exists as an entry but never resolves to a file.
    std::filesystem::create_symlink(path("top/self.ans"), path("top/self.ans"));
    std::filesystem::create_symlink(path("top/gone.ans"), path("top/broken.ans"));
    // Opening a FIFO to read waits until something opens it to write. Nothing does here, so a
    // reader that opened it would hang the test.
    ASSERT_EQ(mkfifo(path("top/pipe.ans").c_str(), 0600), 0);
    const host::issue::ReadArt read = host::issue::read_art_paths({path("top"), path("top/pipe.ans")});
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].label, "a.ans");
    // Four come from the folder, in name order, and the fifth from the pipe named directly, which
    // is refused just the same.
    ASSERT_EQ(read.errors.size(), 5u);
    EXPECT_EQ(read.errors[0],
              path("top") + "/back_to_top: is a link back to a folder already read; not read again");
    EXPECT_EQ(read.errors[1].rfind(path("top") + "/broken.ans: is a link that leads nowhere", 0), 0u)
        << read.errors[1];
    EXPECT_EQ(read.errors[2], path("top") + "/pipe.ans: is a FIFO, not a regular file");
    EXPECT_EQ(read.errors[3].rfind(path("top") + "/self.ans: is a link that leads nowhere", 0), 0u)
        << read.errors[3];
    EXPECT_EQ(read.errors[4], path("top/pipe.ans") + ": is a FIFO, not a regular file");
}

TEST_F(ArtFiles, StopAtTheDeepestFolderAndTheMostFilesAndSaySo)
{
    std::string deep = "deep";
    // Counts from 0 up to and including DEEPEST_FOLDER: with 8 that is nine folders below deep,
    // level0 to level8, one more than is walked. lost.ans lies in the ninth.
    for (int level = 0; level <= host::issue::DEEPEST_FOLDER; ++level)
        deep += "/level" + std::to_string(level);
    write(deep + "/lost.ans", "L");
    write("deep/found.ans", "F");
    const host::issue::ReadArt deep_read = host::issue::read_art_paths({path("deep")});
    ASSERT_EQ(deep_read.files.size(), 1u);
    ASSERT_EQ(deep_read.errors.size(), 1u);
    EXPECT_EQ(deep_read.errors[0], path(deep.substr(0, deep.rfind('/'))) + "/level" +
                                       std::to_string(host::issue::DEEPEST_FOLDER) +
                                       ": more than 8 folders deep; not read");

    // Writes one file more than the limit. Numbers from 10000 on have the same length, so name
    // order is number order and the last, 12000.asc for a limit of 2000, is the one left out.
    for (size_t i = 0; i <= host::issue::MOST_FILES_READ; ++i)
        write("many/" + std::to_string(10000 + i) + ".asc", "x");
    const host::issue::ReadArt many = host::issue::read_art_paths({path("many")});
    EXPECT_EQ(many.files.size(), host::issue::MOST_FILES_READ);
    ASSERT_EQ(many.errors.size(), 1u);
    EXPECT_EQ(many.errors[0], path("many") + ": holds more than 2000 art files; the first 2000 are read");
}

TEST_F(ArtFiles, SayAFileThatCannotBeReadAndReadTheRest)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    write("top/a.ans", "A");
    write("top/locked.ans", "L");
    // The file loses its permissions but the folder keeps them, so the file is still listed and
    // fails only when it is opened.
    std::filesystem::permissions(path("top/locked.ans"), std::filesystem::perms::none);
    const host::issue::ReadArt read = host::issue::read_art_paths({path("top")});
    ASSERT_EQ(read.files.size(), 1u);
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0], path("top") + "/locked.ans: cannot be read: Permission denied");
}

} // namespace
