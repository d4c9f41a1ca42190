// Reading the art named on a command line: files as they are, folders as
// their art files sorted by name, and one error line for each path that
// cannot be read.
#include "command_run.h"
#include "host/issue/art_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ArtFiles : public test::ScratchFolderTest {
  protected:
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(ArtFiles, ReadAFolderAsItsArtFilesSortedByName)
{
    write("b.ans", "B");
    write("a.NFO", "A");
    write("c.bin", "C");
    write("notes.md", "not art");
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
    write("empty/readme.md", "no art here");
    write("good.ans", "G");
    const host::issue::ReadArt read =
        host::issue::read_art_paths({path("missing.ans"), path("empty"), path("good.ans")});
    ASSERT_EQ(read.errors.size(), 2u);
    EXPECT_EQ(read.errors[0], path("missing.ans") + ": no such file or folder");
    EXPECT_EQ(read.errors[1].rfind(path("empty") + ": holds no art files", 0), 0u) << read.errors[1];
}

} // namespace
