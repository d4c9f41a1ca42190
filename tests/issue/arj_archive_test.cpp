// The ARJ reader against archives Debian's arj makes of our own art: each
// method unpacks to the very bytes packed; a damaged archive lists what is
// wrong, each in its place, and its other members open; encrypted, split
// and unknown members are named with their reason; every bound holds.
#include "arj_fixture.h"
#include "host/issue/arj_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::issue::ArjContents;
using host::issue::ArjLimits;
using host::issue::ArjMember;
using test::Members;

// Packs art with arj, damages some of the archives at known places, hands them to read_arj with a
// set of limits and compares the members and problems that come back. The offsets for the damage
// come from header_of; put32 writes a new field and seal mends the header's checksum after a
// change. An empty problem text means a member was opened, and its bytes are then held against the
// art packed. Tests that need arj skip where it is not installed; the last one feeds bytes written
// by hand and runs anywhere. This filter, used in ROOMY, takes whatever path it is given.
bool every_member(const std::string&)
{
    return true;
}

// In order: which paths are wanted, the most bytes in one member (16 MiB), the most bytes in all
// (64 MiB) and the most members. The art packed with these limits has to stay below them, or a
// test of something else would run into a bound.
constexpr ArjLimits ROOMY{every_member, 16u << 20, 64u << 20, 2000};

std::string content(const std::string& name)
{
    return test::read_file(std::string(CONTENT_FOLDER) + "/" + name);
}

// Every page of the shipped issue end to end: two of ARJ's blocks, each
// with tables of its own, and matches reaching across the whole window.
std::string whole_issue()
{
    std::vector<std::string> names;
    // Lists the folder itself and not its subfolders, in an order the library leaves open. The
    // sort below is what makes the joined bytes the same on each machine.
    for (const auto& entry : std::filesystem::directory_iterator(CONTENT_FOLDER)) {
        if (entry.path().extension() == ".ans") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names)
        all += content(name);
    return all;
}

std::string bytes_of(const ArjMember& member)
{
    return std::string(member.bytes.begin(), member.bytes.end());
}

TEST(ArjArchive, EachMethodUnpacksToTheBytesItPacked)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    struct Art {
        const char* what;
        std::string bytes;
    };
    const Art arts[] = {
        {"a page of art", content("comet.ans")},
        {"the whole issue", whole_issue()},
        // One literal and one distance only: tables of a single code.
        {"a screen of one character", std::string(80 * 25, '\xdb')},
    };
    // The digit after -m is also the number the member's header carries, so one counter both
    // chooses the method and checks it further down.
    for (int method = 0; method <= 4; ++method) {
        for (const Art& art : arts) {
            SCOPED_TRACE("-m" + std::to_string(method) + ", " + art.what);
            const std::vector<uint8_t> archive =
                test::arj_of({{"art/page.ans", art.bytes}}, "-m" + std::to_string(method));
            ASSERT_FALSE(archive.empty());
            const ArjContents read = host::issue::read_arj(archive, ROOMY);
            // The text after << is evaluated only when the check fails, so problems[0] is read
            // only when there is one.
            EXPECT_TRUE(read.problems.empty()) << read.problems[0];
            ASSERT_EQ(read.members.size(), 1u);
            EXPECT_EQ(read.members[0].path, "art/page.ans");
            // Had arj stored it instead, the method would not be tried.
            EXPECT_EQ(read.members[0].method, method);
            EXPECT_EQ(read.members[0].problem, "");
            // Compared with == inside EXPECT_TRUE, so that a failure does not print two long
            // binary strings.
            EXPECT_TRUE(bytes_of(read.members[0]) == art.bytes);
        }
    }
}

// Where the header of the member named `name` begins, and its fields.
struct HeaderAt {
    size_t id;    // 60h EAh
    size_t basic; // the basic header, after its 16-bit size
    size_t size;  // of the basic header
    size_t data;  // the member's data, after the basic header's CRC and no extended header
};

// Finds the name, then goes back to the nearest 60h EAh before it, which opens the header holding
// that name; the archive must hold the name. With the id at 100 and a basic header of 50 bytes,
// basic is 104 and data is 160: 4 bytes of id and size, 50 of header, 4 of CRC and 2 for an
// extended header size of zero.
HeaderAt header_of(const std::vector<uint8_t>& archive, const std::string& name)
{
    const std::string bytes(archive.begin(), archive.end());
    // The NUL that closes the name in the header is searched for too, so a longer name that only
    // starts the same way does not match.
    const size_t named = bytes.find(name + '\0');
    const size_t id = bytes.rfind("\x60\xea", named);
    // The low byte comes first: 29h 00h is a size of 41.
    const size_t size = static_cast<size_t>(archive[id + 2] | archive[id + 3] << 8);
    return {id, id + 4, size, id + 4 + size + 4 + 2};
}

// After a change to a basic header, its CRC made right again, so that only
// the change is wrong.
void seal(std::vector<uint8_t>& archive, const HeaderAt& header)
{
    // The CRC covers the basic header alone, not the id and size before it, and lies in the four
    // bytes right behind it, low byte first. Seal after the last change to a header, since a
    // further change makes the CRC wrong again.
    const uLong crc = crc32(0, archive.data() + header.basic, static_cast<uInt>(header.size));
    for (int i = 0; i < 4; ++i)
        archive[header.basic + header.size + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// Writes the low byte first, as the header's fields are stored: 0x7FFFFFFF becomes FF FF FF 7F.
// The CRC is left as it was, so seal has to follow if the header is still to pass.
void put32(std::vector<uint8_t>& archive, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        archive[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ArjArchive, ADamagedArchiveSaysWhatIsWrongAndTheRestOpen)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const Members art = {
        {"a.ans", content("dunes.ans")}, {"b.ans", content("ember.ans")}, {"c.ans", content("sphinx.ans")}};
    // Both offsets count from HeaderAt::basic, not from the id.
    constexpr size_t PACKED_SIZE = 12;
    constexpr size_t METHOD = 5;
    struct Case {
        const char* what;
        const char* options;
        // A plain function pointer is enough because the lambdas capture nothing; they can use the
        // two constants above since those are constexpr and only their values are read.
        void (*damage)(std::vector<uint8_t>&);
        std::vector<std::string> opened;
        std::vector<std::string> listed; // "path: problem" of members, up to any detail
        std::string problem;             // what the archive says, up to any byte offset
    };
    const Case cases[] = {
        {"a flipped byte in a stored member",
         "-m0",
         [](std::vector<uint8_t>& archive) { archive[header_of(archive, "b.ans").data + 100] ^= 0x10; },
         {"a.ans", "c.ans"},
         {"b.ans: cannot be unpacked: fails its CRC-32 check: it is damaged"},
         ""},
        {"a flipped byte in a packed member",
         "-m1",
         [](std::vector<uint8_t>& archive) { archive[header_of(archive, "b.ans").data + 300] ^= 0x10; },
         {"a.ans", "c.ans"},
         {"b.ans: cannot be unpacked: "},
         ""},
        {"a flipped byte in a header",
         "-m2",
         [](std::vector<uint8_t>& archive) {
             const HeaderAt b = header_of(archive, "b.ans");
             // Left unsealed on purpose of the case: the CRC no longer fits, so the header as a
             // whole is refused. b.ans is then not even listed as a member with a problem; only
             // the archive's own message tells of it.
             archive[b.basic + PACKED_SIZE] ^= 0x01;
         },
         {"a.ans", "c.ans"},
         {},
         "has a damaged header at byte "},
        {"a flipped byte in the main header",
         "-m1",
         [](std::vector<uint8_t>& archive) { archive[header_of(archive, "pack.arj").basic + 1] ^= 0x01; },
         {"a.ans", "b.ans", "c.ans"},
         {},
         "has a damaged main header; read on from the next whole header"},
        {"a packed size past the end",
         "-m3",
         [](std::vector<uint8_t>& archive) {
             const HeaderAt b = header_of(archive, "b.ans");
             // Sealed below, so the header passes and the bound itself is tested: 2,147,483,647
             // bytes reach far past the end. c.ans must still open, so the reader cannot look for
             // it by skipping that many bytes.
             put32(archive, b.basic + PACKED_SIZE, 0x7FFFFFFF);
             seal(archive, b);
         },
         {"a.ans", "c.ans"},
         {"b.ans: its packed size runs past the end of the archive"},
         ""},
        {"an archive cut inside its last member",
         "-m4",
         [](std::vector<uint8_t>& archive) { archive.resize(header_of(archive, "c.ans").data + 200); },
         {"a.ans", "b.ans"},
         {"c.ans: its packed size runs past the end of the archive"},
         "is cut short at byte "},
        {"a method that is not ARJ's",
         "-m1",
         [](std::vector<uint8_t>& archive) {
             const HeaderAt b = header_of(archive, "b.ans");
             // Without the seal that follows, this would be one more damaged header, and b.ans
             // would not be listed with its method.
             archive[b.basic + METHOD] = 7;
             seal(archive, b);
         },
         {"a.ans", "c.ans"},
         {"b.ans: is packed by method 7, which is not read"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case packs its archive anew, because the damage is done in place.
        std::vector<uint8_t> archive = test::arj_of(art, c.options);
        ASSERT_FALSE(archive.empty());
        c.damage(archive);
        const ArjContents read = host::issue::read_arj(archive, ROOMY);
        std::vector<std::string> opened;
        std::vector<std::string> listed;
        for (const ArjMember& member : read.members) {
            if (!member.problem.empty()) {
                listed.push_back(member.path + ": " + member.problem);
                continue;
            }
            opened.push_back(member.path);
            const auto packed = std::find_if(art.begin(), art.end(),
                                             [&](const auto& file) { return file.first == member.path; });
            // The test against end() comes first, so a path that was never packed fails the check
            // instead of reading past the list.
            EXPECT_TRUE(packed != art.end() && packed->second == bytes_of(member)) << member.path;
        }
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(listed.size(), c.listed.size());
        // Only as much text as the case gives is compared. "b.ans: cannot be unpacked: " thus
        // accepts any detail after it, which for a packed member depends on where the flipped bit
        // makes itself felt.
        for (size_t i = 0; i < listed.size(); ++i)
            EXPECT_EQ(listed[i].substr(0, c.listed[i].size()), c.listed[i]);
        // A problem told of a member must not be told again of the archive: cases with an empty
        // text here expect none at all.
        ASSERT_EQ(read.problems.size(), c.problem.empty() ? 0u : 1u);
        if (!c.problem.empty()) {
            // A search backwards from position 0 can match only at the start, so 0 means the
            // message begins with the expected text.
            EXPECT_EQ(read.problems[0].rfind(c.problem, 0), 0u) << read.problems[0];
        }
    }
}

// ARJ on DOS kept a path as DOS wrote it, with backslashes, unless its
// flag says they were turned into slashes; either way it is a member's
// path in folders.
TEST(ArjArchive, ADosPathWithBackslashesIsAPathInFolders)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    constexpr size_t FLAGS = 4;
    constexpr uint8_t SLASHES_FLAG = 0x10;
    std::vector<uint8_t> archive = test::arj_of({{"disk/deeper/page.ans", content("dunes.ans")}}, "-m1");
    ASSERT_FALSE(archive.empty());
    const HeaderAt page = header_of(archive, "disk/deeper/page.ans");
    // The complement of 10h is an int, cut back to EFh: the one bit is cleared and the other flags
    // stay.
    archive[page.basic + FLAGS] &= static_cast<uint8_t>(~SLASHES_FLAG);
    // The name follows the fixed fields, whose size is the header's first byte.
    for (size_t at = page.basic + archive[page.basic]; at < page.basic + page.size; ++at) {
        if (archive[at] == '/') archive[at] = '\\';
    }
    seal(archive, page);
    const ArjContents read = host::issue::read_arj(archive, ROOMY);
    ASSERT_EQ(read.members.size(), 1u);
    // The header now holds backslashes, yet the path must come back with slashes, the same as if
    // the flag had been left set.
    EXPECT_EQ(read.members[0].path, "disk/deeper/page.ans");
    EXPECT_EQ(read.members[0].problem, "");
}

TEST(ArjArchive, EncryptedAndSplitMembersAreNamedWithTheirReason)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const ArjContents garbled =
        host::issue::read_arj(test::arj_of({{"secret.ans", content("glyph.ans")}}, "-m1 -gOPEN"), ROOMY);
    ASSERT_EQ(garbled.members.size(), 1u);
    EXPECT_EQ(garbled.members[0].problem, "is encrypted with a password; not opened");
    // No bytes come with an encrypted member, so its garbled data cannot be taken for art.
    EXPECT_TRUE(garbled.members[0].bytes.empty());

    // The whole issue packs to more than one 10 KB volume; the small page
    // after it begins in a later one.
    const std::vector<std::vector<uint8_t>> volumes = test::arj_volumes_of(
        {{"issue.ans", whole_issue()}, {"small.ans", content("dunes.ans")}}, "-m1 -v10K");
    // With a single volume nothing would be split, and the checks below would have nothing to
    // show.
    ASSERT_GE(volumes.size(), 2u);
    const ArjContents first = host::issue::read_arj(volumes[0], ROOMY);
    ASSERT_EQ(first.members.size(), 1u);
    EXPECT_EQ(first.members[0].path, "issue.ans");
    EXPECT_EQ(first.members[0].problem, "is split across volumes of a multi-volume archive; not opened");
    ASSERT_EQ(first.problems.size(), 1u);
    EXPECT_EQ(first.problems[0],
              "is one volume of a multi-volume archive; members split across volumes are not opened");
    // The last member is the one looked at, since a later volume can begin with the rest of the
    // split one.
    const ArjContents last = host::issue::read_arj(volumes.back(), ROOMY);
    ASSERT_FALSE(last.members.empty());
    EXPECT_EQ(last.members.back().path, "small.ans");
    EXPECT_EQ(last.members.back().problem, "");
    EXPECT_TRUE(bytes_of(last.members.back()) == content("dunes.ans"));
}

// The length is tested first, so that size() - 4 cannot wrap round on a short path; asking for
// more than 4 also refuses a bare ".ans". Letter case counts: "A.ANS" is not taken.
bool art_only(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ans") == 0;
}

TEST(ArjArchive, EachBoundStopsWhatWouldPassIt)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const std::string dunes = content("dunes.ans"); // 2,972 bytes
    const std::vector<uint8_t> archive = test::arj_of(
        {{"1.ans", dunes}, {"2.ans", dunes + dunes}, {"skipped.md", dunes}, {"3.ans", dunes}}, "-m1");
    ASSERT_FALSE(archive.empty());
    struct Case {
        const char* what;
        ArjLimits limits;
        std::vector<std::string> opened;
        std::vector<std::string> problems; // of members, "path: problem"
        std::string problem;               // of the archive
        bool more_members;
    };
    // 2.ans holds 5,944 bytes. Over a limit of 5,000 it alone is refused and 3.ans still opens.
    // Under 8,000 in all, 2,972 + 5,944 = 8,916 is too much, and reading stops there: 3.ans stays
    // unread although it would fit. Past two members only more_members is set, with no problem
    // text.
    const Case cases[] = {
        {"an unwanted member is not read",
         {art_only, 16u << 20, 64u << 20, 2000},
         {"1.ans", "2.ans", "3.ans"},
         {},
         "",
         false},
        {"a member larger than an art file",
         {art_only, 5000, 64u << 20, 2000},
         {"1.ans", "3.ans"},
         {"2.ans: 5944 bytes, more than an art file holds"},
         "",
         false},
        {"more bytes in all than a pack may hold",
         {art_only, 16u << 20, 8000, 2000},
         {"1.ans"},
         {},
         "unpacks to more than 8000 bytes; the rest is not read",
         false},
        {"more members than a pack may hold",
         {art_only, 16u << 20, 64u << 20, 2},
         {"1.ans", "2.ans"},
         {},
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArjContents read = host::issue::read_arj(archive, c.limits);
        std::vector<std::string> opened;
        std::vector<std::string> problems;
        for (const ArjMember& member : read.members) {
            if (member.problem.empty())
                opened.push_back(member.path);
            else
                problems.push_back(member.path + ": " + member.problem);
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(problems, c.problems);
        EXPECT_EQ(read.problems, c.problem.empty() ? std::vector<std::string>() : std::vector{c.problem});
        EXPECT_EQ(read.more_members, c.more_members);
    }
}

TEST(ArjArchive, WhatIsNoArchiveAtAllIsSaidOnce)
{
    // An id with nothing after it; a size of 41 with one byte present; no EAh anywhere; and a size
    // of zero, which in ARJ ends an archive and cannot be its main header.
    const std::vector<std::vector<uint8_t>> cases = {
        {0x60, 0xEA},
        {0x60, 0xEA, 0x29, 0x00, 0x1E},
        std::vector<uint8_t>(4000, 0x60),
        {0x60, 0xEA, 0x00, 0x00},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        // The sizes 2, 5, 4000 and 4 all differ, so the number tells which case failed.
        SCOPED_TRACE(bytes.size());
        const ArjContents read = host::issue::read_arj(bytes, ROOMY);
        EXPECT_TRUE(read.members.empty());
        EXPECT_EQ(read.problems, std::vector<std::string>{"does not begin with a whole ARJ main header"});
    }
}

} // namespace
