/*
 * Turns the paths of a command line into art files in two steps. list_art_paths sends each folder
 * to a FolderWalk and each single file to list_file, both of which append to one shared ListedArt;
 * read_art_paths then reads the entries whose bytes are not held yet. Names, labels and held bytes
 * are parallel vectors, matched by index, so each listing adds to all three. Packs go through a
 * PackReader, which can hand its members to take_pack_members for filtering and ordering. A
 * failure becomes a line in errors, and the next path is taken.
 */
#include "host/issue/art_files.h"

#include "art/file_signature.h"
#include "host/issue/file_reading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace host::issue {
namespace {

namespace fs = std::filesystem;

// ANSI art, iCE-colour ANSI, plain CP437 text, binary text, the formats of
// the art editors, and the packs art comes in.
constexpr const char* ART_ENDINGS[] = {".ans", ".ice", ".asc", ".txt", ".nfo", ".diz", ".bin",
                                       ".xb",  ".adf", ".idf", ".tnd", ".pcb", ".avt", ".zip",
                                       ".lha", ".lzh", ".arj", ".rar", ".7z"};
// Each of these stands in ART_ENDINGS too: a folder walk drops names without an art ending before
// list_file could open them as packs.
constexpr const char* PACK_ENDINGS[] = {".zip", ".lha", ".lzh", ".arj", ".rar", ".7z"};
constexpr const char* DESCRIPTION_NAME = "file_id.diz";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 7Fh become where char is signed.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The endings must be given in lower case, as only the name is lowered.
bool ends_with_one_of(const std::string& name, const char* const* endings, size_t count)
{
    const std::string lowered = lower(name);
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(endings[i]);
        // The name must be longer than the ending, so a file called just ".ans" does not match.
        // For "A.ANS", 5 characters against 4, the comparison starts at index 1.
        if (lowered.size() > length && lowered.compare(lowered.size() - length, length, endings[i]) == 0)
            return true;
    }
    return false;
}

bool has_pack_ending(const std::string& name)
{
    return ends_with_one_of(name, PACK_ENDINGS, std::size(PACK_ENDINGS));
}

// A path without a slash is returned whole; one that ends in a slash gives an empty name.
std::string base_name(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lists a file: a pack, where there is a pack reader, as the members it
// holds; any other file by its name, to be read when it is shown.
void list_file(const std::string& path, const std::string& label, PackReader read_pack, ListedArt& listed)
{
    // Listed with no held bytes, which tells read_art_paths to read the file itself.
    if (read_pack == nullptr || !has_pack_ending(path)) {
        listed.names.push_back(path);
        listed.labels.push_back(label);
        listed.held.emplace_back();
        return;
    }
    FileBytes pack = read_regular_file(path, LARGEST_PACK_BYTES);
    if (!pack.bytes) {
        listed.errors.push_back(pack.error);
        return;
    }
    if (!cellview::ansi::is_pack(*pack.bytes)) {
        // Named as a pack, but not one: a file like any other.
        listed.names.push_back(path);
        listed.labels.push_back(label);
        // The bytes are kept, since they were read already to look at their signature.
        listed.held.push_back(std::move(pack.bytes));
        return;
    }
    ReadArt members;
    // A pack named on the command line comes with an empty label, so "packs/a.zip" labels its
    // members "a.zip/..."; one found in a folder keeps its label relative to that folder.
    read_pack(path, label.empty() ? base_name(path) : label, *pack.bytes, members);
    for (ArtFile& member : members.files) {
        listed.names.push_back(member.name);
        listed.labels.push_back(member.label);
        listed.held.emplace_back(std::move(member.bytes));
    }
    listed.errors.insert(listed.errors.end(), members.errors.begin(), members.errors.end());
}

// Walks one folder given on the command line: each entry in name order,
// a subfolder where it sorts, each folder at most once however links
// lead back to it.
class FolderWalk {
  public:
    FolderWalk(const std::string& top, ListedArt& listed, PackReader read_pack)
        : top_(top), listed_(listed), read_pack_(read_pack)
    {
    }

    void walk()
    {
        // The listing may already hold entries from earlier paths, so an empty folder is told by
        // nothing having been added. An added error counts as well, which keeps a folder that
        // failed from also being called empty.
        const size_t names_before = listed_.names.size();
        const size_t errors_before = listed_.errors.size();
        walk_folder(top_, "", 0);
        if (listed_.names.size() == names_before && listed_.errors.size() == errors_before) {
            listed_.errors.push_back(top_ +
                                     ": holds no art files (.ans, .ice, .asc, .txt, .nfo, .diz, .bin, .xb, "
                                     ".adf, .idf, .tnd, .pcb, .avt, .zip, ...)");
        }
    }

  private:
    // False when the folder was read already: a link leads back to it.
    bool first_visit(const std::string& folder)
    {
        struct stat info {};
        // A folder that cannot be looked at passes as new, so that opening it in walk_folder
        // reports the reason.
        if (stat(folder.c_str(), &info) != 0) return true;
        return visited_.insert({info.st_dev, info.st_ino}).second;
    }

    void walk_folder(const std::string& folder, const std::string& label_prefix, int depth)
    {
        if (!first_visit(folder)) {
            listed_.errors.push_back(folder + ": is a link back to a folder already read; not read again");
            return;
        }
        std::error_code error;
        std::vector<std::string> names;
        // With the error_code forms a failure ends the loop instead of throwing; the names
        // gathered up to then are dropped and the folder gets one error line.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (!name.empty() && name[0] != '.') names.push_back(name);
        }
        if (error) {
            listed_.errors.push_back(folder + ": cannot be read: " + error.message());
            return;
        }
        // Directory order is unspecified, so sorting makes the listing repeatable. The order is by
        // byte value: "B.ANS" comes before "a.ans".
        std::sort(names.begin(), names.end());
        const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        for (const std::string& name : names) {
            // Tested before each entry at every level, so that once the bound is hit the whole
            // recursion unwinds without listing more.
            if (stopped_) return;
            take(prefix + name, label_prefix + name, depth);
        }
    }

    void take(const std::string& path, const std::string& label, int depth)
    {
        std::error_code error;
        const fs::file_status link = fs::symlink_status(path, error);
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            // The link's own status tells a dangling link, which is reported, from an entry that
            // has vanished since the folder was read, which is passed over silently.
            if (fs::is_symlink(link))
                listed_.errors.push_back(path + ": is a link that leads nowhere" +
                                         (error ? " (" + error.message() + ")" : std::string()));
            return;
        }
        if (fs::is_directory(status)) {
            // Entries of the top folder have depth 0, so folders down to eight levels below it are
            // walked and a ninth is refused.
            if (depth == DEEPEST_FOLDER) {
                listed_.errors.push_back(path + ": more than " + std::to_string(DEEPEST_FOLDER) +
                                         " folders deep; not read");
                return;
            }
            walk_folder(path, label + "/", depth + 1);
            return;
        }
        // Tested after the folder case, so a folder needs no art ending to be walked.
        if (!has_art_ending(path)) return;
        if (const std::string why = why_not_a_regular_file(path); !why.empty()) {
            listed_.errors.push_back(why);
            return;
        }
        // Counts only what this walk has listed, so each folder on the command line has its own
        // allowance.
        if (listed_.names.size() - names_at_start_ >= MOST_FILES_READ) {
            listed_.errors.push_back(top_ + ": holds more than " + std::to_string(MOST_FILES_READ) +
                                     " art files; the first " + std::to_string(MOST_FILES_READ) +
                                     " are read");
            stopped_ = true;
            return;
        }
        list_file(path, label, read_pack_, listed_);
    }

    const std::string top_;
    ListedArt& listed_;
    const PackReader read_pack_;
    // Members are initialised in the order declared, so this must stay below listed_, which it
    // reads.
    const size_t names_at_start_ = listed_.names.size();
    // Device and inode together identify a folder, as an inode number is unique only within its
    // device. The set lasts for one walk.
    std::set<std::pair<dev_t, ino_t>> visited_;
    bool stopped_ = false;
};

} // namespace

bool has_art_ending(const std::string& name)
{
    return ends_with_one_of(name, ART_ENDINGS, std::size(ART_ENDINGS));
}

void take_pack_members(const std::string& name, const std::string& label, std::vector<PackMember> members,
                       ReadArt& read)
{
    // Only the last part of the path is compared, in lower case, so "docs/FILE_ID.DIZ" counts as a
    // description too.
    const auto is_description = [](const std::string& path) {
        return lower(base_name(path)) == DESCRIPTION_NAME;
    };
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const PackMember& member) { return !has_art_ending(member.path); }),
                  members.end());
    // Members "b.ans", "FILE_ID.DIZ" and "a.ans" come out as "FILE_ID.DIZ", "a.ans", "b.ans". The
    // stable sort leaves members with the same path in the order they were given.
    std::stable_sort(members.begin(), members.end(), [&](const PackMember& a, const PackMember& b) {
        if (is_description(a.path) != is_description(b.path)) return is_description(a.path);
        return a.path < b.path;
    });
    for (PackMember& member : members) {
        // Decided by the bytes and not the ending: a pack named "x.ans" is refused, while a
        // "x.zip" that is no pack goes on as a file.
        if (cellview::ansi::is_pack(member.bytes)) {
            read.errors.push_back(name + "/" + member.path + ": is a pack inside a pack; not opened");
            continue;
        }
        read.files.push_back(
            ArtFile{name + "/" + member.path, std::move(member.bytes), label + "/" + member.path});
    }
}

// Paths are taken in the order given, and one given twice is listed twice. Links are followed.
ListedArt list_art_paths(const std::vector<std::string>& paths, PackReader read_pack)
{
    ListedArt listed;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            listed.errors.push_back(path + ": no such file or folder");
        } else if (fs::is_directory(status)) {
            FolderWalk(path, listed, read_pack).walk();
        } else if (const std::string why = why_not_a_regular_file(path); !why.empty()) {
            listed.errors.push_back(why);
        } else {
            // No ending is asked for here: a file named on its own is listed whatever it is
            // called. The empty label leaves the naming to the menu.
            list_file(path, {}, read_pack, listed);
        }
    }
    return listed;
}

ReadArt read_art_paths(const std::vector<std::string>& paths, PackReader read_pack)
{
    ListedArt listed = list_art_paths(paths, read_pack);
    // Errors from listing come first, and those from reading are added after them.
    ReadArt read{{}, std::move(listed.errors)};
    for (size_t i = 0; i < listed.names.size(); ++i) {
        // Held bytes are moved out, so each entry can be used just once. Files keep the order of
        // the listing, less those that fail to read.
        if (listed.held[i]) {
            read.files.push_back(ArtFile{listed.names[i], std::move(*listed.held[i]), listed.labels[i]});
            continue;
        }
        FileBytes file = read_regular_file(listed.names[i], LARGEST_ART_FILE_BYTES);
        if (file.bytes) {
            read.files.push_back(ArtFile{listed.names[i], std::move(*file.bytes), listed.labels[i]});
        } else {
            read.errors.push_back(file.error);
        }
    }
    return read;
}

} // namespace host::issue
