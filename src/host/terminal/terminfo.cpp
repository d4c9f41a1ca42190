#include "host/terminal/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace host {

namespace {

const char* const SYSTEM_FOLDERS[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The compiled entry starts with six little-endian 16-bit numbers: the
// magic, then the sizes of the names, the booleans, the numbers, the string
// offsets and the string table. Numbers are 16-bit under the first magic
// and 32-bit under the second.
constexpr unsigned MAGIC_16_BIT_NUMBERS = 0432;
constexpr unsigned MAGIC_32_BIT_NUMBERS = 01036;
constexpr size_t HEADER_SIZE = 12;
// cursor_address is the eleventh string capability.
constexpr unsigned CURSOR_ADDRESS = 10;
// String offsets of 0xFFFF (absent) and 0xFFFE (cancelled) and any other
// with the top bit set mean the capability is not there.
constexpr unsigned ABSENT_FROM = 0x8000;

unsigned read_16(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::optional<bool> cursor_address_in(const std::string& entry)
{
    if (entry.size() < HEADER_SIZE) return std::nullopt;
    const unsigned magic = read_16(entry, 0);
    if (magic != MAGIC_16_BIT_NUMBERS && magic != MAGIC_32_BIT_NUMBERS) return std::nullopt;
    const size_t names = read_16(entry, 2);
    const size_t booleans = read_16(entry, 4);
    const size_t numbers = read_16(entry, 6);
    const size_t strings = read_16(entry, 8);
    if (strings <= CURSOR_ADDRESS) return false;
    size_t offsets = HEADER_SIZE + names + booleans;
    offsets += offsets % 2; // the numbers start on an even byte
    offsets += numbers * (magic == MAGIC_32_BIT_NUMBERS ? 4 : 2);
    const size_t at = offsets + 2 * CURSOR_ADDRESS;
    if (at + 2 > entry.size()) return std::nullopt;
    return read_16(entry, at) < ABSENT_FROM;
}

std::optional<std::string> read_entry(const std::string& folder, const std::string& term)
{
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    // Most systems file an entry under its first letter, some (macOS) under
    // that letter's code in hexadecimal.
    for (const std::string& subfolder : {std::string(1, term[0]), std::string(hex)}) {
        std::ifstream in(folder + "/" + subfolder + "/" + term, std::ios::binary);
        if (in) return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> terminfo_folders()
{
    std::vector<std::string> folders;
    if (const char* terminfo = std::getenv("TERMINFO"); terminfo != nullptr && *terminfo != '\0')
        folders.emplace_back(terminfo);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folders.push_back(std::string(home) + "/.terminfo");
    bool system_listed = false;
    if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
        std::string list = dirs;
        size_t start = 0;
        for (;;) {
            const size_t end = list.find(':', start);
            const std::string part = list.substr(start, end == std::string::npos ? end : end - start);
            if (part.empty()) {
                folders.insert(folders.end(), std::begin(SYSTEM_FOLDERS), std::end(SYSTEM_FOLDERS));
                system_listed = true;
            } else {
                folders.push_back(part);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    if (!system_listed) folders.insert(folders.end(), std::begin(SYSTEM_FOLDERS), std::end(SYSTEM_FOLDERS));
    return folders;
}

std::optional<bool> terminfo_can_address_cursor(const std::string& term,
                                                const std::vector<std::string>& folders)
{
    if (term.empty() || term.find('/') != std::string::npos) return std::nullopt;
    for (const std::string& folder : folders) {
        const std::optional<std::string> entry = read_entry(folder, term);
        if (!entry) continue;
        if (const std::optional<bool> found = cursor_address_in(*entry)) return found;
    }
    return std::nullopt;
}

} // namespace host
