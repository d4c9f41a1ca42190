// Packs opened like folders: made here with libarchive's own writer (ZIP,
// 7-Zip), byte by byte (an LHA member stored as it is) or by Debian's arj
// (ARJ, which our own reader reads); the members in
// name order with FILE_ID.DIZ first, labelled by the pack, a pack inside a
// pack listed and not opened, and a broken pack said in one line.
#include "arj_fixture.h"
#include "command_run.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using host::issue::ReadArt;

using test::Members;
using test::pack_of;

// Builds packs in memory, runs them through read_pack and checks the labels, bytes and errors it
// leaves in a ReadArt. One set of members, ART, goes into ZIP, 7-Zip, LHA and ARJ alike, so one
// helper can hold them all to the same result. The LHA pack is put together by lha_of, which needs
// the checksum computed here; broken packs are whole ones cut short or a few loose bytes. The last
// test puts a pack on disk and reaches read_pack through read_art_paths.
uint16_t crc16(const std::string& data)
{
    uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        // Works from the low bit up: each step shifts right and folds in A001h if the bit shifted
        // out was 1. The single byte 01h gives C0C1h.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// An LHA pack of level-0 members stored without compression (-lh0-).
std::vector<uint8_t> lha_of(const Members& members)
{
    std::string pack;
    for (const auto& [name, contents] : members) {
        // Gathers what follows the header's first two bytes, its size and its checksum. Those
        // depend on all the rest, so they are put in front at the end.
        std::string header = "-lh0-";
        // The packed size and then the original size, equal because the contents are stored as
        // they are; each goes out low byte first.
        for (uint32_t size :
             {static_cast<uint32_t>(contents.size()), static_cast<uint32_t>(contents.size())}) {
            for (int shift = 0; shift < 32; shift += 8)
                header += static_cast<char>(size >> shift & 0xFF);
        }
        // The length is given because the text begins with a NUL, at which a plain C string would
        // end.
        header += std::string("\x00\x00\x21\x5b\x20\x00", 6); // a DOS time, attribute, level 0
        header += static_cast<char>(name.size()) + name;
        const uint16_t crc = crc16(contents);
        header += static_cast<char>(crc & 0xFF);
        header += static_cast<char>(crc >> 8);
        unsigned sum = 0;
        for (unsigned char byte : header)
            sum += byte;
        // Leaves out the size and checksum bytes themselves: for alpha.asc it is 5 + 8 + 6 + 1 + 9
        // + 2 = 31. It has to fit one byte, which limits how long a name may be.
        pack += static_cast<char>(header.size());
        pack += static_cast<char>(sum & 0xFF);
        pack += header + contents;
    }
    // A header size of zero ends the pack.
    pack += '\0';
    return std::vector<uint8_t>(pack.begin(), pack.end());
}

std::vector<std::string> labels(const ReadArt& read)
{
    std::vector<std::string> out;
    for (const host::issue::ArtFile& file : read.files)
        out.push_back(file.label);
    return out;
}

// Out of name order, so that the sorting shows. notes.md is passed over without an error;
// inner.zip is a ZIP signature and zeros. It must stay last, because the cut ARJ pack below loses
// the end of its last member.
const Members ART = {
    {"zeta.ans", "\x1b[1;31mZ"},
    {"disk/FILE_ID.DIZ", "What the pack holds"},
    {"alpha.asc", "A"},
    {"notes.md", "not art"},
    {"inner.zip", std::string("PK\x03\x04", 4) + std::string(40, '\0')},
};

// The members of ART, read from `pack` as a folder's files are.
void expect_the_art_members_with_the_description_first(const std::vector<uint8_t>& pack)
{
    ReadArt read;
    // The first name goes before file names and errors, the second before labels; they differ here
    // so that a mix-up would show.
    host::issue::read_pack("here/art.pak", "art.pak", pack, read);
    // The description leads although it lies in a folder, and disk would sort after alpha.asc.
    EXPECT_EQ(labels(read), (std::vector<std::string>{"art.pak/disk/FILE_ID.DIZ", "art.pak/alpha.asc",
                                                      "art.pak/zeta.ans"}));
    ASSERT_EQ(read.files.size(), 3u);
    EXPECT_EQ(read.files[0].name, "here/art.pak/disk/FILE_ID.DIZ");
    EXPECT_EQ(std::string(read.files[2].bytes.begin(), read.files[2].bytes.end()), "\x1b[1;31mZ");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0], "here/art.pak/inner.zip: is a pack inside a pack; not opened");
}

TEST(ArtPacks, OpenEachKindOfPackAsItsArtMembersWithTheDescriptionFirst)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> pack;
    };
    const Case cases[] = {
        {"ZIP", pack_of(ARCHIVE_FORMAT_ZIP, ART)},
        {"7-Zip", pack_of(ARCHIVE_FORMAT_7ZIP, ART)},
        {"LHA", lha_of(ART)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_the_art_members_with_the_description_first(c.pack);
    }
}

TEST(ArtPacks, AnArjPackOpensAsTheOthersDo)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    for (const char* method : {"-m0", "-m1", "-m4"}) {
        SCOPED_TRACE(method);
        const std::vector<uint8_t> pack = test::arj_of(ART, method);
        ASSERT_FALSE(pack.empty());
        expect_the_art_members_with_the_description_first(pack);
    }

    // What the reader says goes into the pack's errors, named by the pack.
    // Its end-of-archive header and the last two bytes of its last member gone.
    std::vector<uint8_t> cut = test::arj_of(ART, "-m1");
    // Six bytes are the four of the end header and two of inner.zip's data.
    cut.resize(cut.size() - 6);
    ReadArt read;
    host::issue::read_pack("old.arj", "old.arj", cut, read);
    EXPECT_EQ(labels(read), (std::vector<std::string>{"old.arj/disk/FILE_ID.DIZ", "old.arj/alpha.asc",
                                                      "old.arj/zeta.ans"}));
    // The member's error comes before the pack's. inner.zip, no longer whole, is reported as cut
    // and not as a pack inside a pack, and the byte named is the length of what is left.
    EXPECT_EQ(read.errors,
              (std::vector<std::string>{"old.arj/inner.zip: its packed size runs past the end of the archive",
                                        "old.arj: is cut short at byte " + std::to_string(cut.size())}));
}

TEST(ArtPacks, SayABrokenPackInOneLine)
{
    std::vector<uint8_t> cut = pack_of(ARCHIVE_FORMAT_ZIP, ART);
    // A ZIP keeps its central directory at the end, so the cut takes that away. Other errors may
    // come first; only the last is checked.
    cut.resize(cut.size() / 3);
    ReadArt read;
    host::issue::read_pack("cut.zip", "cut.zip", cut, read);
    ASSERT_FALSE(read.errors.empty());
    EXPECT_EQ(read.errors.back().rfind("cut.zip: ", 0), 0u) << read.errors.back();

    ReadArt arj;
    host::issue::read_pack("old.arj", "old.arj", std::vector<uint8_t>{0x60, 0xEA, 0x29, 0x00, 0x1E}, arj);
    ASSERT_EQ(arj.errors.size(), 1u);
    EXPECT_EQ(arj.errors[0], "old.arj: does not begin with a whole ARJ main header");

    ReadArt junk;
    host::issue::read_pack("junk.zip", "junk.zip", std::vector<uint8_t>(100, 'j'), junk);
    ASSERT_EQ(junk.errors.size(), 1u);
    EXPECT_EQ(junk.errors[0].rfind("junk.zip: cannot be opened as a pack", 0), 0u) << junk.errors[0];
}

class PacksOnDisk : public test::ScratchFolderTest {};

TEST_F(PacksOnDisk, APackInAFolderOpensAmongItsFilesAndWithoutAReaderIsAnArchive)
{
    std::filesystem::create_directories(path("art/sub"));
    const std::vector<uint8_t> zip = pack_of(ARCHIVE_FORMAT_ZIP, ART);
    std::ofstream(path("art/sub/pack.ZIP"), std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    std::ofstream(path("art/first.ans"), std::ios::binary) << "first";
    // Given read_pack, the walk opens a pack where it meets it, here after first.ans, and the
    // ending .ZIP counts in capitals too.
    const ReadArt read = host::issue::read_art_paths({path("art")}, host::issue::read_pack);
    EXPECT_EQ(labels(read), (std::vector<std::string>{"first.ans", "sub/pack.ZIP/disk/FILE_ID.DIZ",
                                                      "sub/pack.ZIP/alpha.asc", "sub/pack.ZIP/zeta.ans"}));

    // No reader is passed here, so the same pack stays shut: it adds no item, and its error names
    // the kind of archive.
    const host::issue::BuiltIssue built = host::issue::build_issue_from_paths({path("art/sub/pack.ZIP")});
    EXPECT_TRUE(built.content.items.empty());
    ASSERT_FALSE(built.errors.empty());
    EXPECT_EQ(built.errors[0], path("art/sub/pack.ZIP") + ": is a ZIP archive");
}

} // namespace
