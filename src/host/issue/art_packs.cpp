/*
 * Unpacks a pack held in memory into art members. read_pack sends ARJ archives to read_arj_pack
 * and reads the others through libarchive, entry by entry. Both ways gather PackMembers within the
 * same bounds on member size, total size and count, and end in take_pack_members, which orders
 * them and adds them to the result. Trouble with one member is noted by name while the rest go on,
 * and members unpacked before a pack breaks are still delivered.
 */
#include "host/issue/art_packs.h"

#include "host/issue/arj_archive.h"
#include "host/issue/file_reading.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace host::issue {
namespace {

// Lets unique_ptr release the reader on each way out of read_pack, the early return included.
struct ArchiveFree {
    void operator()(archive* pack) const { archive_read_free(pack); }
};

std::string too_many_files(const std::string& name)
{
    return name + ": holds more than " + std::to_string(MOST_FILES_READ) + " art files; the first " +
           std::to_string(MOST_FILES_READ) + " are read";
}

// An ARJ archive, which libarchive does not read, through a reader of its
// own: each member it cannot unpack, and what is wrong with the archive,
// said in a line each.
void read_arj_pack(const std::string& name, const std::string& label, const std::vector<uint8_t>& pack,
                   ReadArt& read)
{
    // The fields are filled by position: the filter, the most bytes in a member, the most in all,
    // then the most members. The two sizes have the same type, so swapping them would compile.
    const ArjLimits limits{has_art_ending, LARGEST_ART_FILE_BYTES, MOST_PACK_BYTES, MOST_FILES_READ};
    ArjContents contents = read_arj(pack, limits);
    std::vector<PackMember> members;
    for (ArjMember& member : contents.members) {
        if (member.problem.empty())
            members.push_back(PackMember{member.path, std::move(member.bytes)});
        else
            read.errors.push_back(name + "/" + member.path + ": " + member.problem);
    }
    for (const std::string& problem : contents.problems)
        read.errors.push_back(name + ": " + problem);
    if (contents.more_members) read.errors.push_back(too_many_files(name));
    take_pack_members(name, label, std::move(members), read);
}

} // namespace

void read_pack(const std::string& name, const std::string& label, const std::vector<uint8_t>& pack,
               ReadArt& read)
{
    // Tested first, since libarchive would not recognise these bytes.
    if (is_arj(pack)) {
        read_arj_pack(name, label, pack, read);
        return;
    }
    const std::unique_ptr<archive, ArchiveFree> reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_lha(reader.get());
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    archive_read_support_format_7zip(reader.get());
    // libarchive reads from this memory without copying it, so `pack` must outlive the reader.
    if (archive_read_open_memory(reader.get(), pack.data(), pack.size()) != ARCHIVE_OK) {
        read.errors.push_back(name + ": cannot be opened as a pack: " + archive_error_string(reader.get()));
        return;
    }
    std::vector<PackMember> members;
    size_t unpacked = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    // A warning still yields a usable entry, so the loop goes on; end of archive or an error ends
    // it.
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK ||
           status == ARCHIVE_WARN) {
        const char* path = archive_entry_pathname(entry);
        // The placeholder has no art ending, so an entry without a name is skipped below.
        const std::string member = path == nullptr ? std::string("(no name)") : path;
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        if (!has_art_ending(member)) continue;
        // An entry may declare no size, which reads as 0 here, so the loop below also counts the
        // bytes as they come.
        const la_int64_t size = archive_entry_size(entry);
        if (size > static_cast<la_int64_t>(LARGEST_ART_FILE_BYTES)) {
            read.errors.push_back(name + "/" + member + ": " + std::to_string(size) +
                                  " bytes, more than an art file holds");
            continue;
        }
        // Stands after the filters, so a pack with exactly MOST_FILES_READ art files gives no
        // message; it takes one more wanted member.
        if (members.size() == MOST_FILES_READ) {
            read.errors.push_back(too_many_files(name));
            break;
        }
        PackMember taken{member, {}};
        uint8_t block[16384];
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader.get(), block, sizeof block)) > 0) {
            taken.bytes.insert(taken.bytes.end(), block, block + got);
            unpacked += static_cast<size_t>(got);
            if (taken.bytes.size() > LARGEST_ART_FILE_BYTES || unpacked > MOST_PACK_BYTES) break;
        }
        if (got < 0) {
            read.errors.push_back(name + "/" + member +
                                  ": cannot be unpacked: " + archive_error_string(reader.get()));
            // The next header is still tried; if the whole pack is unreadable from here, that call
            // returns the error which ends the loop.
            continue;
        }
        // The total runs over all members unpacked so far. The member that passes it is dropped,
        // and those before it are kept.
        if (unpacked > MOST_PACK_BYTES) {
            read.errors.push_back(name + ": unpacks to more than " + std::to_string(MOST_PACK_BYTES) +
                                  " bytes; the rest is not read");
            break;
        }
        members.push_back(std::move(taken));
    }
    // Leaving the loop by a break keeps the status of the last good header, so a pack stopped at a
    // bound is not called broken too.
    if (status == ARCHIVE_FATAL || status == ARCHIVE_FAILED)
        read.errors.push_back(name + ": the pack is broken: " + archive_error_string(reader.get()));

    take_pack_members(name, label, std::move(members), read);
}

} // namespace host::issue
