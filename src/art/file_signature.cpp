#include "art/file_signature.h"

#include <cstddef>
#include <cstring>

namespace cellview::ansi {
namespace {

struct Signature {
    size_t offset;
    const char* bytes;
    size_t length;
    const char* what;
    bool pack;
};

// Bytes that name a kind of file at a fixed offset. Short signatures that
// text could begin with ("BM", "MZ", ARJ's) are checked more closely below.
constexpr Signature SIGNATURES[] = {
    {0, "PK\x03\x04", 4, "is a ZIP archive", true},
    {0, "PK\x05\x06", 4, "is a ZIP archive", true},
    {0, "Rar!\x1a\x07", 6, "is a RAR archive", true},
    {0, "7z\xbc\xaf\x27\x1c", 6, "is a 7-Zip archive", true},
    {0, "\x1f\x8b", 2, "is a gzip archive", false},
    {0, "BZh", 3, "is a bzip2 archive", false},
    {0,
     "\xfd"
     "7zXZ\x00",
     6, "is an xz archive", false},
    {0, "MSCF", 4, "is a Microsoft cabinet archive", false},
    {257, "ustar", 5, "is a tar archive", false},
    {0, "\x89PNG\r\n\x1a\n", 8, "is a PNG image", false},
    {0, "GIF87a", 6, "is a GIF image", false},
    {0, "GIF89a", 6, "is a GIF image", false},
    {0, "\xff\xd8\xff", 3, "is a JPEG image", false},
    {0, "II*\x00", 4, "is a TIFF image", false},
    {0, "MM\x00*", 4, "is a TIFF image", false},
    {0, "8BPS", 4, "is a Photoshop image", false},
    {0, "ID3", 3, "is an MP3 audio file", false},
    {0, "OggS", 4, "is an Ogg audio/video file", false},
    {0, "fLaC", 4, "is a FLAC audio file", false},
    {0, "MThd", 4, "is a MIDI music file", false},
    {0, "Extended Module: ", 17, "is an XM music module", false},
    {44, "SCRM", 4, "is an S3M music module", false},
    {0, "IMPM", 4, "is an IT music module", false},
    {1080, "M.K.", 4, "is a MOD music module", false},
    {1080, "4CHN", 4, "is a MOD music module", false},
    {1080, "8CHN", 4, "is a MOD music module", false},
    {0, "\x1a\x45\xdf\xa3", 4, "is a Matroska/WebM video file", false},
    {0, "FLV\x01", 4, "is a Flash video file", false},
    {0, "\x00\x00\x01\xba", 4, "is an MPEG video file", false},
    {0,
     "\x7f"
     "ELF",
     4, "is an executable (ELF)", false},
    {0, "%PDF-", 5, "is a PDF document", false},
    {0, "%!PS", 4, "is a PostScript document", false},
    {0, "{\\rtf", 5, "is an RTF document", false},
    {0, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8, "is a Microsoft Office document", false},
    {0, "<!DOCTYPE html", 14, "is an HTML document", false},
    {0, "<html", 5, "is an HTML document", false},
    {0, "<?xml", 5, "is an XML document", false},
};

bool has_at(const std::vector<uint8_t>& file, size_t offset, const char* bytes, size_t length)
{
    return file.size() >= offset + length && std::memcmp(file.data() + offset, bytes, length) == 0;
}

uint32_t little_endian32(const std::vector<uint8_t>& file, size_t offset)
{
    return static_cast<uint32_t>(file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 |
                                 static_cast<uint32_t>(file[offset + 3]) << 24);
}

// RIFF files say their kind in the four bytes after their length.
std::string riff_kind(const std::vector<uint8_t>& file)
{
    if (!has_at(file, 0, "RIFF", 4) || file.size() < 12) return {};
    if (has_at(file, 8, "WAVE", 4)) return "is a WAV audio file";
    if (has_at(file, 8, "AVI ", 4)) return "is an AVI video file";
    if (has_at(file, 8, "WEBP", 4)) return "is a WebP image";
    return "is a RIFF media file";
}

// ISO media files (MP4, M4A, MOV, 3GP) begin with a box of type "ftyp"
// whose brand tells sound from video.
std::string iso_media_kind(const std::vector<uint8_t>& file)
{
    if (!has_at(file, 4, "ftyp", 4) || file.size() < 12) return {};
    if (has_at(file, 8, "M4A ", 4) || has_at(file, 8, "M4B ", 4)) return "is an MP4/M4A audio file";
    if (has_at(file, 8, "qt  ", 4)) return "is a QuickTime video file";
    return "is an MP4 video file";
}

// An LHA member header: its method between dashes, "-lh5-", at offset 2.
bool is_lha(const std::vector<uint8_t>& file)
{
    return file.size() >= 21 && file[2] == '-' && file[3] == 'l' && (file[4] == 'h' || file[4] == 'z') &&
           file[6] == '-';
}

// ARJ's two ID bytes (60h EAh) can begin CP437 text too ("`Ω"); its main
// header follows them: a size of at most 2,600 bytes that holds the 30
// fixed ones, their own size among them, and the file type of a main
// header (2).
bool is_arj(const std::vector<uint8_t>& file)
{
    constexpr size_t FIXED_BYTES = 30;
    if (file.size() < 4 + FIXED_BYTES || file[0] != 0x60 || file[1] != 0xEA) return false;
    const size_t header_size = static_cast<size_t>(file[2] | file[3] << 8);
    const size_t fixed_size = file[4];
    return header_size <= 2600 && fixed_size >= FIXED_BYTES && fixed_size < header_size && file[4 + 6] == 2;
}

// "BM" and "MZ" begin many words; a bitmap also gives its header's size
// and a DOS or Windows program a header of at least 64 bytes.
std::string checked_short_signature(const std::vector<uint8_t>& file)
{
    if (is_lha(file)) return "is an LHA archive";
    if (is_arj(file)) return "is an ARJ archive";
    if (has_at(file, 0, "BM", 2) && file.size() >= 18) {
        const uint32_t header = little_endian32(file, 14);
        if (header == 12 || header == 40 || header == 56 || header == 108 || header == 124)
            return "is a BMP image";
    }
    if ((has_at(file, 0, "MZ", 2) || has_at(file, 0, "ZM", 2)) && file.size() >= 64) {
        const uint32_t header_paragraphs = static_cast<uint32_t>(file[8] | file[9] << 8);
        if (header_paragraphs > 0 && header_paragraphs * 16u <= file.size())
            return "is an executable (DOS or Windows program)";
    }
    // MPEG audio frames begin with 11 set bits, then a version and layer.
    if (file.size() >= 4 && file[0] == 0xFF && (file[1] == 0xFB || file[1] == 0xF3 || file[1] == 0xF2))
        return "is an MP3 audio file";
    return {};
}

} // namespace

std::string other_kind_of_file(const std::vector<uint8_t>& file)
{
    for (const Signature& signature : SIGNATURES) {
        if (has_at(file, signature.offset, signature.bytes, signature.length)) return signature.what;
    }
    if (std::string kind = riff_kind(file); !kind.empty()) return kind;
    if (has_at(file, 0, "FORM", 4) && has_at(file, 8, "AIFF", 4)) return "is an AIFF audio file";
    if (std::string kind = iso_media_kind(file); !kind.empty()) return kind;
    return checked_short_signature(file);
}

bool is_pack(const std::vector<uint8_t>& file)
{
    if (is_lha(file) || is_arj(file)) return true;
    for (const Signature& signature : SIGNATURES) {
        if (signature.pack && has_at(file, signature.offset, signature.bytes, signature.length)) return true;
    }
    return false;
}

} // namespace cellview::ansi
