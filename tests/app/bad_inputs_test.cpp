// What a file, a folder or a manifest can do to cellview, snapshot and
// cellview --exe: each bad one is refused in one line with status 2, in
// bounded time and memory, and nothing any of them prints carries a byte
// that a terminal would obey. Good folders that look odd are shown.
#include "command_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A bound on each run: a FIFO must not hang a command, a device must not
// fill its memory. The memory bound is the one a folder of huge files
// broke.
constexpr int SECONDS_BOUND = 60;
constexpr const char* MEMORY_BOUND_KIB = "4194304";

// AddressSanitizer reserves terabytes of address space for its shadow
// memory, which a bound on the address space refuses: built with it, the
// commands are bounded in time only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SPACE_BOUNDED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SPACE_BOUNDED = false;
#else
constexpr bool ADDRESS_SPACE_BOUNDED = true;
#endif
#else
constexpr bool ADDRESS_SPACE_BOUNDED = true;
#endif

// The command under the bounds, its standard input empty.
test::CommandRun run_bounded(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string memory_bound =
        ADDRESS_SPACE_BOUNDED ? std::string("ulimit -v ") + MEMORY_BOUND_KIB + " && " : "";
    std::vector<std::string> bounded = {
        "-c", memory_bound + "exec timeout " + std::to_string(SECONDS_BOUND) + " \"$0\" \"$@\"", program};
    bounded.insert(bounded.end(), arguments.begin(), arguments.end());
    return test::run_command("bash", bounded);
}

// Where `text` has a byte a terminal would obey: below 20h other than
// newline, 7Fh, a C1 control (raw or as UTF-8) or a byte of no UTF-8
// sequence; npos when it has none.
size_t first_control_byte(const std::string& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) continue;
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xC2)) return at;
        const size_t length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        if (at + length > text.size()) return at;
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return at;
        }
        if (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) return at;
        at += length - 1;
    }
    return std::string::npos;
}

// The three ways to take a folder, each told to put what it writes in `out`.
struct Command {
    const char* name;
    std::function<test::CommandRun(const std::string& folder, const std::string& out)> run;
};

const Command COMMANDS[] = {
    {"cellview",
     [](const std::string& folder, const std::string&) { return run_bounded(CELLVIEW_COMMAND, {folder}); }},
    {"snapshot",
     [](const std::string& folder, const std::string& out) {
         return run_bounded(SNAPSHOT_COMMAND, {"--cells", out + "/cells.txt", folder});
     }},
    {"cellview --exe",
     [](const std::string& folder, const std::string& out) {
         return run_bounded(CELLVIEW_COMMAND, {"--exe", out + "/ISSUE.EXE", "--force", folder});
     }},
};

class BadInputs : public test::ScratchFolderTest {
  public:
    void SetUp() override
    {
        test::ScratchFolderTest::SetUp();
        fs::create_directories(folder());
        fs::create_directories(out());
    }

    std::string folder() const { return path("issue"); }
    std::string out() const { return path("out"); }
    std::string in_folder(const std::string& name) const { return folder() + "/" + name; }

    void write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(in_folder(name), std::ios::binary) << contents;
    }

    void start_again()
    {
        fs::remove_all(folder());
        fs::create_directories(folder());
    }
};

struct BadFolder {
    const char* what;
    std::function<void(BadInputs&)> make;
    const char* said; // in the one line every command prints
};

TEST_F(BadInputs, EachIsRefusedInOneSafeLineWithStatus2ByEveryCommand)
{
    const std::string esc_name = "a\x1b]2;PWNED\x07\x1b[2J.ans";
    const BadFolder cases[] = {
        {"an entry ..", [](BadInputs& t) { t.write("issue.manifest", "title T\n.. | Up\n"); },
         "issue.manifest:2:1: an entry starts with the name of a file in the folder"},
        {"an entry .", [](BadInputs& t) { t.write("issue.manifest", "title T\n. | Here\n"); },
         "issue.manifest:2:1: an entry starts with the name of a file in the folder"},
        {"an entry that is a subfolder",
         [](BadInputs& t) {
             fs::create_directory(t.in_folder("sub.ans"));
             t.write("issue.manifest", "title T\nsub.ans | Sub\n");
         },
         "sub.ans: is a folder, not a file"},
        {"a menu that is a subfolder",
         [](BadInputs& t) {
             fs::create_directory(t.in_folder("sub"));
             t.write("issue.manifest", "title T\nmenu sub\na.ans | A | bar 3 3 5\n");
         },
         "sub: is a folder, not a file"},
        {"a menu outside the folder by its path",
         [](BadInputs& t) {
             t.write("issue.manifest", "title T\nmenu /etc/passwd\na.ans | A | bar 3 3 5\n");
         },
         "issue.manifest:2:6: menu takes the name of a file in the folder"},
        {"a menu in the folder above",
         [](BadInputs& t) { t.write("issue.manifest", "title T\nmenu ../x\na.ans | A | bar 3 3 5\n"); },
         "issue.manifest:2:6: menu takes the name of a file in the folder"},
        {"a menu that is an endless device",
         [](BadInputs& t) { t.write("issue.manifest", "title T\nmenu /dev/zero\na.ans | A | bar 3 3 5\n"); },
         "issue.manifest:2:6: menu takes the name of a file in the folder"},
        {"an entry that is a FIFO",
         [](BadInputs& t) {
             ASSERT_EQ(mkfifo(t.in_folder("pipe.ans").c_str(), 0600), 0);
             t.write("issue.manifest", "title T\npipe.ans | Pipe\n");
         },
         "pipe.ans: is a FIFO, not a regular file"},
        {"an entry that links to an endless device",
         [](BadInputs& t) {
             fs::create_symlink("/dev/zero", t.in_folder("zero.ans"));
             t.write("issue.manifest", "title T\nzero.ans | Zero\n");
         },
         "zero.ans: is a device, not a regular file"},
        {"a file too large for an art file",
         [](BadInputs& t) {
             t.write("issue.manifest", "title T\nbig.ans | Big\n");
             t.write("big.ans", "");
             fs::resize_file(t.in_folder("big.ans"), 200u << 20); // sparse: no disk taken
         },
         "big.ans: is larger than 16 MiB"},
        // Alone in its folder: a file that is not art beside one that is
        // would be left out and the other shown.
        {"a file whose name is a terminal's title and clear",
         [&esc_name](BadInputs& t) {
             fs::remove(t.in_folder("a.ans"));
             t.write(esc_name, "");
         },
         "a\\x1b]2;PWNED\\x07\\x1b[2J.ans: is empty"},
        {"a manifest option of escape sequences",
         [](BadInputs& t) { t.write("issue.manifest", "title T\na.ans | A | \x1b]2;PWNED\x07\x1b[2J\n"); },
         "unknown option '\\x1b]2;PWNED\\x07\\x1b[2J'"},
        {"a manifest entry name of escape sequences",
         [](BadInputs& t) { t.write("issue.manifest", "title T\n\x1b[2J\x1b[H.ans | A\n"); },
         "\\x1b[2J\\x1b[H.ans: no such file"},
        {"an entry name with a C1 control in UTF-8 and a raw one",
         [](BadInputs& t) {
             t.write("issue.manifest", "title T\n\xc2\x9b"
                                       "2J\x9b"
                                       "2J.ans | A\n");
         },
         "\\xc2\\x9b2J\\x9b2J.ans: no such file"},
    };
    for (const BadFolder& c : cases) {
        start_again();
        write("a.ans", "art");
        c.make(*this);
        for (const Command& command : COMMANDS) {
            SCOPED_TRACE(std::string(c.what) + ", by " + command.name);
            const test::CommandRun run = command.run(folder(), out());
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
            EXPECT_EQ(first_control_byte(run.output), std::string::npos) << run.output;
        }
    }
}

// Command-line words and files named on their own are quoted safely too.
TEST_F(BadInputs, WordsAndFileNamesOfTheCommandLineAreQuotedSafely)
{
    const std::string fifo = path("art\x1b[2J.ans");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {CELLVIEW_COMMAND, {"--\x1b]2;PWNED\x07"}, "--\\x1b]2;PWNED\\x07"},
        {SNAPSHOT_COMMAND, {"--cells", "x", "--keys", "\x1b[2J@5"}, "\\x1b[2J"},
        {CELLVIEW_COMMAND, {fifo}, "art\\x1b[2J.ans: is a FIFO"},
        {SNAPSHOT_COMMAND, {"--cells", out() + "/c", fifo}, "art\\x1b[2J.ans: is a FIFO"},
        {CELLVIEW_COMMAND, {"--exe", out() + "/X.EXE", fifo}, "art\\x1b[2J.ans: is a FIFO"},
        {CELLVIEW_COMMAND, {"/dev/zero"}, "/dev/zero: is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const test::CommandRun run = run_bounded(c.program, c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_EQ(first_control_byte(run.output), std::string::npos) << run.output;
    }
}

// Thirty names of one 200 MB file: each is refused by its size, without
// being read, inside the memory bound.
TEST_F(BadInputs, AFolderOfHugeFilesIsRefusedByTheirSizeWithoutReadingThem)
{
    write("huge.ans", "");
    fs::resize_file(in_folder("huge.ans"), 200u << 20);
    for (int i = 0; i < 30; ++i)
        fs::create_hard_link(in_folder("huge.ans"), in_folder("link" + std::to_string(i) + ".ans"));
    for (const Command& command : COMMANDS) {
        SCOPED_TRACE(command.name);
        const test::CommandRun run = command.run(folder(), out());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("link29.ans: is larger than 16 MiB"), std::string::npos) << run.output;
    }
}

// Thirteen pages of 255 rows are more than the simulated PC's memory holds
// beside the program: refused in one line naming the folder, before any
// terminal is looked at. A DOS executable lays them out for itself.
TEST_F(BadInputs, AnIssueFolderPastTheSimulatedMemoryIsRefusedNamingTheFolder)
{
    std::string manifest = "title Too much\n";
    for (int i = 0; i < 13; ++i)
        manifest += "a.ans | Page " + std::to_string(i) + " | rows 255\n";
    write("issue.manifest", manifest);
    write("a.ans", "art");
    for (const Command& command : {COMMANDS[0], COMMANDS[1]}) {
        SCOPED_TRACE(command.name);
        const test::CommandRun run = command.run(folder(), out());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        EXPECT_EQ(
            run.output.rfind(std::string(command.name) + ": " + folder() + ": its menu and pages take ", 0),
            0u)
            << run.output;
    }
    EXPECT_EQ(COMMANDS[2].run(folder(), out()).status, 0);
}

// Folders that look odd but hold good art: every command takes them.
TEST_F(BadInputs, GoodFoldersThatLookOddAreShownAndWritten)
{
    // A SAUCE record (128 bytes) of font IBM VGA50: 80x50 art.
    const auto vga50 = [] {
        std::string record = "SAUCE00";
        record += std::string(35 + 20 + 20 + 8, ' ');
        record += std::string(4, '\0');                                      // file size
        record += "\x01\x01";                                                // character, ANSI
        record += std::string("\x50\x00\x32\x00", 4) + std::string(4, '\0'); // 80 columns, 50 rows
        record += std::string(2, '\0');                                      // comments, flags
        std::string font = "IBM VGA50";
        record += font + std::string(22 - font.size(), '\0');
        return "\x1a" + record;
    };
    std::string fifty_rows;
    for (int row = 1; row <= 50; ++row)
        fifty_rows += "\x1b[" + std::to_string(row) + ";1Hrow " + std::to_string(row);
    std::string nul_blanks;
    for (int row = 0; row < 10; ++row)
        nul_blanks += std::string(30, '\0') + "\xdb\xdb art \xb0\xb1" + std::string(10, '\0') + "\r\n";
    const struct {
        const char* what;
        std::string manifest;
        std::string art;
    } cases[] = {
        {"a manifest that starts with a byte order mark", "\xef\xbb\xbftitle T\na.ans | A\n", "art"},
        {"a page of 80x50 art 50 rows tall, by its SAUCE font", "title T\na.ans | Fifty\n",
         fifty_rows + vga50()},
        {"an 80x50 page of 50 rows whose last row is drawn", "title T\na.ans | Fifty | 80x50, rows 50\n",
         fifty_rows},
        {"art whose blanks are NUL", "title T\na.ans | Blanks\n", nul_blanks},
    };
    for (const auto& c : cases) {
        start_again();
        write("issue.manifest", c.manifest);
        write("a.ans", c.art);
        for (const Command& command : {COMMANDS[1], COMMANDS[2]}) {
            SCOPED_TRACE(std::string(c.what) + ", by " + command.name);
            const test::CommandRun run = command.run(folder(), out());
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

} // namespace
