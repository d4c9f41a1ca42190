#include "host/issue/art_files.h"

#include "art/file_signature.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
constexpr size_t SIGNATURE_BYTES = 4096;
constexpr const char* DESCRIPTION_NAME = "file_id.diz";

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole file, or for one too large to be art its first bytes and the
// reason it is left out.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::error_code size_error;
    const uintmax_t size = fs::file_size(path, size_error);
    if (!size_error && size > LARGEST_ART_FILE) {
        std::vector<uint8_t> head(SIGNATURE_BYTES);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        const std::string kind = cellview::ansi::other_kind_of_file(head);
        error = path + ": " + (kind.empty() ? std::string("is not art") : kind) + ": " +
                std::to_string(size) + " bytes, more than an art file holds";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

// Reads the file into `read`: as the files in it where it is a pack and
// there is a pack reader, else as it is.
void take_file(ArtFile file, PackReader read_pack, ReadArt& read)
{
    std::string message;
    if (!read_whole_file(file.name, file.bytes, message)) {
        read.errors.push_back(message);
        return;
    }
    if (read_pack != nullptr && cellview::ansi::is_pack(file.bytes)) {
        const std::string label =
            file.label.empty() ? file.name.substr(file.name.find_last_of('/') + 1) : file.label;
        read_pack(file.name, label, file.bytes, read);
        return;
    }
    read.files.push_back(std::move(file));
}

// Walks one folder given on the command line: each entry in name order,
// a subfolder where it sorts, each folder at most once however links
// lead back to it.
class FolderWalk {
  public:
    FolderWalk(const std::string& top, ReadArt& read, PackReader read_pack)
        : top_(top), read_(read), read_pack_(read_pack)
    {
    }

    void walk()
    {
        const size_t files_before = read_.files.size();
        const size_t errors_before = read_.errors.size();
        walk_folder(top_, "", 0);
        if (read_.files.size() == files_before && read_.errors.size() == errors_before) {
            read_.errors.push_back(top_ +
                                   ": holds no art files (.ans, .ice, .asc, .txt, .nfo, .diz, .bin, .xb, "
                                   ".adf, .idf, .tnd, .pcb, .avt, .zip, ...)");
        }
    }

  private:
    // False when the folder was read already: a link leads back to it.
    bool first_visit(const std::string& folder)
    {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0) return true;
        return visited_.insert({info.st_dev, info.st_ino}).second;
    }

    void walk_folder(const std::string& folder, const std::string& label_prefix, int depth)
    {
        if (!first_visit(folder)) {
            read_.errors.push_back(folder + ": is a link back to a folder already read; not read again");
            return;
        }
        std::error_code error;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (!name.empty() && name[0] != '.') names.push_back(name);
        }
        if (error) {
            read_.errors.push_back(folder + ": cannot be read: " + error.message());
            return;
        }
        std::sort(names.begin(), names.end());
        const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        for (const std::string& name : names) {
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
            if (fs::is_symlink(link))
                read_.errors.push_back(path + ": is a link that leads nowhere" +
                                       (error ? " (" + error.message() + ")" : std::string()));
            return;
        }
        if (fs::is_directory(status)) {
            if (depth == DEEPEST_FOLDER) {
                read_.errors.push_back(path + ": more than " + std::to_string(DEEPEST_FOLDER) +
                                       " folders deep; not read");
                return;
            }
            walk_folder(path, label + "/", depth + 1);
            return;
        }
        if (!has_art_ending(path)) return;
        if (!fs::is_regular_file(status)) {
            read_.errors.push_back(path + ": is a device or pipe, not a file");
            return;
        }
        if (read_.files.size() - files_at_start_ == MOST_FILES_READ) {
            read_.errors.push_back(top_ + ": holds more than " + std::to_string(MOST_FILES_READ) +
                                   " art files; the first " + std::to_string(MOST_FILES_READ) + " are read");
            stopped_ = true;
            return;
        }
        take_file(ArtFile{path, {}, label}, read_pack_, read_);
    }

    const std::string top_;
    ReadArt& read_;
    const PackReader read_pack_;
    const size_t files_at_start_ = read_.files.size();
    std::set<std::pair<dev_t, ino_t>> visited_;
    bool stopped_ = false;
};

} // namespace

bool has_art_ending(const std::string& name)
{
    const std::string lowered = lower(name);
    for (const char* ending : ART_ENDINGS) {
        const size_t length = std::strlen(ending);
        if (lowered.size() > length && lowered.compare(lowered.size() - length, length, ending) == 0)
            return true;
    }
    return false;
}

void take_pack_members(const std::string& name, const std::string& label, std::vector<PackMember> members,
                       ReadArt& read)
{
    const auto is_description = [](const std::string& path) {
        const size_t slash = path.find_last_of('/');
        return lower(slash == std::string::npos ? path : path.substr(slash + 1)) == DESCRIPTION_NAME;
    };
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const PackMember& member) { return !has_art_ending(member.path); }),
                  members.end());
    std::stable_sort(members.begin(), members.end(), [&](const PackMember& a, const PackMember& b) {
        if (is_description(a.path) != is_description(b.path)) return is_description(a.path);
        return a.path < b.path;
    });
    for (PackMember& member : members) {
        if (cellview::ansi::is_pack(member.bytes)) {
            read.errors.push_back(name + "/" + member.path + ": is a pack inside a pack; not opened");
            continue;
        }
        read.files.push_back(
            ArtFile{name + "/" + member.path, std::move(member.bytes), label + "/" + member.path});
    }
}

ReadArt read_art_paths(const std::vector<std::string>& paths, PackReader read_pack)
{
    ReadArt read;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            read.errors.push_back(path + ": no such file or folder");
        } else if (fs::is_directory(status)) {
            FolderWalk(path, read, read_pack).walk();
        } else if (!fs::is_regular_file(status)) {
            read.errors.push_back(path + ": is a device or pipe, not a file");
        } else {
            take_file(ArtFile{path, {}, {}}, read_pack, read);
        }
    }
    return read;
}

} // namespace host::issue
