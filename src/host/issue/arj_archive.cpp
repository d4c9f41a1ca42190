#include "host/issue/arj_archive.h"

#include <algorithm>
#include <array>
#include <optional>

namespace host::issue {
namespace {

// A header is its ID, a 16-bit size (0 ends the archive), that many bytes
// of basic header and their CRC-32, then extended headers, each a 16-bit
// size (0 ends them), that many bytes and their CRC-32.
constexpr size_t MOST_BASIC_HEADER_BYTES = 2600;
// The fixed fields of a basic header, before its extra data and names.
constexpr size_t FIXED_HEADER_BYTES = 30;

// Offsets in the basic header.
constexpr size_t AT_FIRST_HEADER_SIZE = 0;
constexpr size_t AT_FLAGS = 4;
constexpr size_t AT_METHOD = 5;
constexpr size_t AT_FILE_TYPE = 6;
constexpr size_t AT_PACKED_SIZE = 12;
constexpr size_t AT_ORIGINAL_SIZE = 16;
constexpr size_t AT_CRC = 20;

// Flags of a header.
constexpr uint8_t GARBLED_FLAG = 0x01; // encrypted with a password
constexpr uint8_t VOLUME_FLAG = 0x04;  // goes on in the next volume
constexpr uint8_t EXTFILE_FLAG = 0x08; // began in the volume before

// File types.
constexpr uint8_t BINARY_FILE = 0;
constexpr uint8_t TEXT_FILE = 1;
constexpr uint8_t MAIN_HEADER = 2;
constexpr uint8_t DIRECTORY = 3;
constexpr uint8_t VOLUME_LABEL = 4;
constexpr uint8_t CHAPTER_LABEL = 5;

constexpr int STORED = 0;
constexpr int FASTEST = 4;

// How much searching for the next whole header after damaged ones may
// cost, in bytes checked per byte of the archive, so that an archive of
// nothing but header IDs takes time in proportion to its size.
constexpr size_t RESYNC_BYTES_PER_BYTE = 4;

uint16_t little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t little32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The CRC-32 of zip and PNG (reflected polynomial EDB88320h), which ARJ
// keeps of each header and of each member's original bytes. Eight bytes
// are taken a step, each through a table of its own (table k gives the
// CRC of a byte followed by k zero bytes), as a member's bytes are most
// of the time spent reading an archive.
class Crc32 {
  public:
    Crc32()
    {
        for (uint32_t value = 0; value < 256; ++value) {
            uint32_t crc = value;
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            tables_[0][value] = crc;
        }
        for (size_t k = 1; k < STEP; ++k) {
            for (size_t value = 0; value < 256; ++value) {
                const uint32_t before = tables_[k - 1][value];
                tables_[k][value] = (before >> 8) ^ tables_[0][before & 0xFF];
            }
        }
    }
    uint32_t of(const uint8_t* bytes, size_t count) const
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (; count >= STEP; count -= STEP, bytes += STEP) {
            const uint32_t low = crc ^ little32(bytes);
            const uint32_t high = little32(bytes + 4);
            crc = tables_[7][low & 0xFF] ^ tables_[6][low >> 8 & 0xFF] ^ tables_[5][low >> 16 & 0xFF] ^
                  tables_[4][low >> 24] ^ tables_[3][high & 0xFF] ^ tables_[2][high >> 8 & 0xFF] ^
                  tables_[1][high >> 16 & 0xFF] ^ tables_[0][high >> 24];
        }
        for (; count > 0; --count, ++bytes)
            crc = tables_[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
        return crc ^ 0xFFFFFFFFu;
    }

  private:
    static constexpr size_t STEP = 8;
    std::array<std::array<uint32_t, 256>, STEP> tables_{};
};

// The packed bits, most significant first; past the end of the data they
// read as zeros, as ARJ reads them, and `overran` says that more bits were
// taken than there are.
class BitReader {
  public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next 16 bits, without taking them.
    uint32_t peek16() const
    {
        const size_t byte = static_cast<size_t>(position_ / 8);
        uint32_t window = 0;
        for (size_t i = 0; i < 3; ++i)
            window = window << 8 | (byte + i < size_ ? data_[byte + i] : 0);
        return window >> (8 - position_ % 8) & 0xFFFF;
    }
    void skip(int count) { position_ += static_cast<uint64_t>(count); }
    // The next `count` bits (0 to 16) as a number.
    uint32_t take(int count)
    {
        if (count == 0) return 0;
        const uint32_t value = peek16() >> (16 - count);
        skip(count);
        return value;
    }
    bool overran() const { return position_ > static_cast<uint64_t>(size_) * 8; }

  private:
    const uint8_t* data_;
    size_t size_;
    uint64_t position_ = 0;
};

constexpr int LONGEST_CODE = 16;

// A canonical Huffman code built from each symbol's code length: shorter
// codes first and, among codes of one length, the lower symbol first. A
// table of one symbol sent without any bits is a code too. Codes of up to
// FAST_BITS bits, which are nearly all of them, are looked up at once;
// longer ones are found length by length.
class HuffmanCode {
  public:
    // False when the lengths ask for more codes than there are.
    bool build(const uint8_t* lengths, int symbols)
    {
        only_symbol_ = -1;
        count_.fill(0);
        for (int symbol = 0; symbol < symbols; ++symbol)
            ++count_[lengths[symbol]];
        count_[0] = 0;
        uint32_t left = 1;
        for (int length = 1; length <= LONGEST_CODE; ++length) {
            left <<= 1;
            if (count_[length] > left) return false;
            left -= count_[length];
        }
        std::array<uint16_t, LONGEST_CODE + 2> next{};
        for (int length = 1; length <= LONGEST_CODE; ++length)
            next[length + 1] = static_cast<uint16_t>(next[length] + count_[length]);
        sorted_.assign(next[LONGEST_CODE + 1], 0);
        for (int symbol = 0; symbol < symbols; ++symbol) {
            if (lengths[symbol] != 0) sorted_[next[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
        }
        fast_.fill(FastEntry{});
        uint32_t code = 0;
        size_t index = 0;
        for (int length = 1; length <= FAST_BITS; ++length) {
            for (int i = 0; i < count_[length]; ++i, ++code, ++index) {
                const uint32_t spread = 1u << (FAST_BITS - length);
                std::fill_n(fast_.begin() + code * spread, spread,
                            FastEntry{sorted_[index], static_cast<uint8_t>(length)});
            }
            code <<= 1;
        }
        return true;
    }
    void build_single(int symbol)
    {
        only_symbol_ = symbol;
        count_.fill(0);
        sorted_.clear();
    }
    // The next symbol, or -1 where the bits are no code of this table.
    int decode(BitReader& bits) const
    {
        if (only_symbol_ >= 0) return only_symbol_;
        const uint32_t window = bits.peek16();
        const FastEntry& fast = fast_[window >> (LONGEST_CODE - FAST_BITS)];
        if (fast.length != 0) {
            bits.skip(fast.length);
            return fast.symbol;
        }
        uint32_t code = 0;
        uint32_t first = 0;
        uint32_t index = 0;
        for (int length = 1; length <= LONGEST_CODE; ++length) {
            code = code << 1 | (window >> (LONGEST_CODE - length) & 1);
            if (code - first < count_[length]) {
                bits.skip(length);
                return sorted_[index + code - first];
            }
            index += count_[length];
            first = (first + count_[length]) << 1;
        }
        return -1;
    }

  private:
    static constexpr int FAST_BITS = 10;
    struct FastEntry {
        uint16_t symbol = 0;
        uint8_t length = 0; // 0: a longer code, or none
    };

    std::array<uint16_t, LONGEST_CODE + 1> count_{};
    std::vector<uint16_t> sorted_;
    std::array<FastEntry, 1u << FAST_BITS> fast_{};
    int only_symbol_ = -1;
};

using Unpacked = ArjUnpacked;

// Copies `length` bytes from `distance` bytes back in `out`, no further
// than `size`; a match that overlaps the bytes it makes repeats them.
bool copy_match(std::vector<uint8_t>& out, size_t distance, size_t length, size_t size)
{
    if (distance == 0 || distance > out.size()) return false;
    length = std::min(length, size - out.size());
    size_t from = out.size() - distance;
    size_t to = out.size();
    out.resize(out.size() + length);
    uint8_t* bytes = out.data();
    if (distance >= length) {
        std::copy_n(bytes + from, length, bytes + to);
        return true;
    }
    for (size_t i = 0; i < length; ++i)
        bytes[to++] = bytes[from++];
    return true;
}

constexpr const char* BAD_CODE = "its packed data is damaged (a code that is not in its tables)";
constexpr const char* BAD_TABLE = "its packed data is damaged (a code table that cannot be)";
constexpr const char* BAD_MATCH = "its packed data is damaged (a match before the member's first byte)";
constexpr const char* ENDS_EARLY = "its packed data ends before the member does";

// Methods 1 to 3: blocks of LZ77 literals and matches, each block opening
// with its count of codes and three Huffman tables sent as code lengths:
// one that codes the lengths of the next (T), one for literals and match
// lengths together (C), and one for the bit count of a match's distance
// (P). A match is at least 3 bytes long and reaches back up to the
// 26,624-byte window; the bytes are unpacked whole here, so the window
// is the bytes already unpacked.
class HuffmanUnpacker {
  public:
    HuffmanUnpacker(const uint8_t* data, size_t packed, size_t size) : bits_(data, packed), size_(size) {}

    Unpacked run()
    {
        Unpacked result;
        std::vector<uint8_t>& out = result.bytes;
        out.reserve(size_);
        uint32_t codes_left = 0;
        while (out.size() < size_) {
            if (codes_left == 0) {
                codes_left = bits_.take(16);
                if (codes_left == 0 || !read_tables()) return {{}, BAD_TABLE};
            }
            --codes_left;
            const int symbol = literals_.decode(bits_);
            if (symbol < 0) return {{}, BAD_CODE};
            if (symbol < 256) {
                out.push_back(static_cast<uint8_t>(symbol));
            } else {
                const size_t length = static_cast<size_t>(symbol) - 256 + SHORTEST_MATCH;
                const int distance_bits = distances_.decode(bits_);
                if (distance_bits < 0) return {{}, BAD_CODE};
                // 0 and 1 stand for themselves; n > 1 for 2^(n-1) and n-1 more bits.
                size_t distance = static_cast<size_t>(distance_bits);
                if (distance_bits > 1)
                    distance = (size_t{1} << (distance_bits - 1)) + bits_.take(distance_bits - 1);
                if (!copy_match(out, distance + 1, length, size_)) return {{}, BAD_MATCH};
            }
            if (bits_.overran()) return {{}, ENDS_EARLY};
        }
        return result;
    }

  private:
    static constexpr size_t SHORTEST_MATCH = 3;
    static constexpr int LITERAL_SYMBOLS = 256 + 256 - 2; // the bytes, then match lengths 3 to 256
    static constexpr int DISTANCE_SYMBOLS = 17;           // bit counts 0 to 16
    static constexpr int LENGTH_SYMBOLS = 19;             // lengths 1 to 16, three runs of zeros
    static constexpr int LITERAL_COUNT_BITS = 9;
    static constexpr int DISTANCE_COUNT_BITS = 5;
    static constexpr int LENGTH_COUNT_BITS = 5;
    // In the T table, after its first three lengths, a 2-bit count of
    // lengths that are zero.
    static constexpr int T_ZERO_RUN_AFTER = 3;

    bool read_tables()
    {
        return read_small_table(lengths_, LENGTH_SYMBOLS, LENGTH_COUNT_BITS, T_ZERO_RUN_AFTER) &&
               read_literal_table() &&
               read_small_table(distances_, DISTANCE_SYMBOLS, DISTANCE_COUNT_BITS, -1);
    }

    // A table's count of code lengths, in `count_bits`. A count of 0 is
    // followed by the one symbol the table sends, without bits, and builds
    // that table; -1 is no table at all.
    int read_count(HuffmanCode& code, int symbols, int count_bits)
    {
        const int count = static_cast<int>(bits_.take(count_bits));
        if (count > symbols) return -1;
        if (count == 0) {
            const int symbol = static_cast<int>(bits_.take(count_bits));
            if (symbol >= symbols) return -1;
            code.build_single(symbol);
        }
        return count;
    }

    // The T or P table: a count of lengths, then each length in 3 bits,
    // where 7 goes on in unary (7, then one more for each further 1 bit
    // and a closing 0). A count of 0 sends the only symbol instead.
    bool read_small_table(HuffmanCode& code, int symbols, int count_bits, int zero_run_after)
    {
        const int count = read_count(code, symbols, count_bits);
        if (count <= 0) return count == 0;
        std::array<uint8_t, LENGTH_SYMBOLS> lengths{};
        int symbol = 0;
        while (symbol < count) {
            int length = static_cast<int>(bits_.take(3));
            if (length == 7) {
                while (bits_.take(1) == 1) {
                    if (++length > LONGEST_CODE) return false;
                }
            }
            lengths[symbol++] = static_cast<uint8_t>(length);
            if (symbol == zero_run_after) {
                // ARJ may send zeros past the count here; they change nothing.
                symbol += static_cast<int>(bits_.take(2));
            }
        }
        return code.build(lengths.data(), symbols);
    }

    // The C table: a 9-bit count of lengths, each coded by the T table,
    // whose symbols 0 to 2 are runs of zero lengths (1; 3 to 18 in 4 more
    // bits; 20 to 531 in 9 more) and 3 to 18 the lengths 1 to 16.
    bool read_literal_table()
    {
        const int count = read_count(literals_, LITERAL_SYMBOLS, LITERAL_COUNT_BITS);
        if (count <= 0) return count == 0;
        std::array<uint8_t, LITERAL_SYMBOLS> lengths{};
        int symbol = 0;
        while (symbol < count) {
            const int coded = lengths_.decode(bits_);
            if (coded < 0) return false;
            if (coded > 2) {
                lengths[symbol++] = static_cast<uint8_t>(coded - 2);
                continue;
            }
            int zeros = 1;
            if (coded == 1) zeros = static_cast<int>(bits_.take(4)) + 3;
            if (coded == 2) zeros = static_cast<int>(bits_.take(LITERAL_COUNT_BITS)) + 20;
            if (symbol + zeros > count) return false;
            symbol += zeros;
        }
        return literals_.build(lengths.data(), LITERAL_SYMBOLS);
    }

    BitReader bits_;
    size_t size_;
    HuffmanCode lengths_;
    HuffmanCode literals_;
    HuffmanCode distances_;
};

// Method 4: no tables; a run of up to 7 one bits ended by a zero (or by the
// seventh one) says how many bits follow for the match length, where no
// bits at all mean an 8-bit literal; the distance likewise takes 9 to 13
// bits after a run of up to 4 one bits.
class FastestUnpacker {
  public:
    FastestUnpacker(const uint8_t* data, size_t packed, size_t size) : bits_(data, packed), size_(size) {}

    Unpacked run()
    {
        Unpacked result;
        std::vector<uint8_t>& out = result.bytes;
        out.reserve(size_);
        while (out.size() < size_) {
            const uint32_t length = unary_prefixed(0, 7);
            if (length == 0) {
                out.push_back(static_cast<uint8_t>(bits_.take(8)));
            } else {
                const uint32_t distance = unary_prefixed(9, 13);
                if (!copy_match(out, distance + 1, length + SHORTEST_MATCH - 1, size_))
                    return {{}, BAD_MATCH};
            }
            if (bits_.overran()) return {{}, ENDS_EARLY};
        }
        return result;
    }

  private:
    static constexpr size_t SHORTEST_MATCH = 3;

    // A number sent as a run of one bits, each widening what follows by a
    // bit (from `fewest` to `most` bits) and adding the values the
    // narrower widths hold, then the number in that many bits.
    uint32_t unary_prefixed(int fewest, int most)
    {
        uint32_t base = 0;
        int width = fewest;
        while (width < most && bits_.take(1) == 1) {
            base += uint32_t{1} << width;
            ++width;
        }
        return base + bits_.take(width);
    }

    BitReader bits_;
    size_t size_;
};

// One header's fields, as far as reading needs them.
struct Header {
    size_t data_at = 0; // where the member's data begins
    uint8_t flags = 0;
    uint8_t method = 0;
    uint8_t file_type = 0;
    uint32_t packed_size = 0;
    uint32_t original_size = 0;
    uint32_t crc = 0;
    std::string name;
};

enum class HeaderRead { WHOLE, END, DAMAGED, CUT };

class ArjReader {
  public:
    ArjReader(const std::vector<uint8_t>& archive, const ArjLimits& limits)
        : archive_(archive), limits_(limits), resync_budget_(archive.size() * RESYNC_BYTES_PER_BYTE)
    {
    }

    ArjContents read()
    {
        Header header;
        size_t at = 0;
        const HeaderRead main = read_header(at, header);
        if (main == HeaderRead::WHOLE && header.file_type == MAIN_HEADER) {
            if (header.flags & VOLUME_FLAG)
                contents_.problems.push_back(
                    "is one volume of a multi-volume archive; members split across volumes are not opened");
            at = header.data_at;
        } else if (const std::optional<size_t> next =
                       main == HeaderRead::DAMAGED ? next_whole_header(1) : std::nullopt) {
            // Members need nothing from the main header: they are read
            // from the first whole header after it.
            contents_.problems.push_back("has a damaged main header; read on from the next whole header");
            at = *next;
        } else {
            contents_.problems.push_back("does not begin with a whole ARJ main header");
            return std::move(contents_);
        }
        for (;;) {
            const HeaderRead got = read_header(at, header);
            if (got == HeaderRead::END) break;
            if (got == HeaderRead::CUT) {
                contents_.problems.push_back("is cut short at byte " + std::to_string(at));
                break;
            }
            if (got == HeaderRead::DAMAGED) {
                const std::optional<size_t> next = next_whole_header(at + 1);
                contents_.problems.push_back(
                    "has a damaged header at byte " + std::to_string(at) +
                    (next ? "; read on from the next whole one" : "; no whole header follows"));
                if (!next) break;
                at = *next;
                continue;
            }
            const bool wanted = wants(header);
            if (wanted && contents_.members.size() == limits_.most_members) {
                contents_.more_members = true;
                break;
            }
            if (header.packed_size > archive_.size() - header.data_at) {
                // A size that is wrong, or an archive cut short: what
                // follows, if anything, is found as after a damaged header.
                const std::optional<size_t> next = next_whole_header(header.data_at);
                if (wanted) add(header, "its packed size runs past the end of the archive");
                if (!next) {
                    contents_.problems.push_back("is cut short at byte " + std::to_string(archive_.size()));
                    break;
                }
                at = *next;
                continue;
            }
            if (wanted && !take_member(header)) break;
            at = header.data_at + header.packed_size;
        }
        return std::move(contents_);
    }

  private:
    // Reads the header at `at` into `header`: DAMAGED when it is not one
    // (its ID, size or CRC wrong), CUT when the archive ends inside it.
    HeaderRead read_header(size_t at, Header& header) const
    {
        const size_t size = archive_.size();
        if (size - std::min(size, at) < 4) return HeaderRead::CUT;
        const uint8_t* bytes = archive_.data() + at;
        if (bytes[0] != ARJ_HEADER_ID[0] || bytes[1] != ARJ_HEADER_ID[1]) return HeaderRead::DAMAGED;
        const size_t basic_size = little16(bytes + 2);
        if (basic_size == 0) return HeaderRead::END;
        if (basic_size > MOST_BASIC_HEADER_BYTES || basic_size < FIXED_HEADER_BYTES)
            return HeaderRead::DAMAGED;
        if (size - at < 4 + basic_size + 4) return HeaderRead::CUT;
        const uint8_t* basic = bytes + 4;
        if (crc_.of(basic, basic_size) != little32(basic + basic_size)) return HeaderRead::DAMAGED;
        const size_t first_size = basic[AT_FIRST_HEADER_SIZE];
        if (first_size < FIXED_HEADER_BYTES || first_size >= basic_size) return HeaderRead::DAMAGED;
        const uint8_t* name_end = std::find(basic + first_size, basic + basic_size, uint8_t{0});
        if (name_end == basic + basic_size) return HeaderRead::DAMAGED;

        header.flags = basic[AT_FLAGS];
        header.method = basic[AT_METHOD];
        header.file_type = basic[AT_FILE_TYPE];
        header.packed_size = little32(basic + AT_PACKED_SIZE);
        header.original_size = little32(basic + AT_ORIGINAL_SIZE);
        header.crc = little32(basic + AT_CRC);
        header.name = path_of(std::string(basic + first_size, name_end));

        // The extended headers, which no member needs, are skipped.
        size_t next = at + 4 + basic_size + 4;
        for (;;) {
            if (size - next < 2) return HeaderRead::CUT;
            const size_t extended = little16(archive_.data() + next);
            next += 2;
            if (extended == 0) break;
            if (size - next < extended + 4) return HeaderRead::CUT;
            next += extended + 4;
        }
        header.data_at = next;
        return HeaderRead::WHOLE;
    }

    // DOS names separate folders with '\', and ARJ writes '/' in their
    // place when it says so in a flag; either way a path here uses '/'.
    static std::string path_of(std::string name)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    // Where the next header with a whole basic header and a right CRC
    // begins, from `from` on.
    std::optional<size_t> next_whole_header(size_t from)
    {
        Header header;
        for (size_t at = from; at + 1 < archive_.size(); ++at) {
            if (archive_[at] != ARJ_HEADER_ID[0] || archive_[at + 1] != ARJ_HEADER_ID[1]) continue;
            if (at + 4 <= archive_.size()) {
                const size_t cost = little16(archive_.data() + at + 2);
                if (cost > resync_budget_) return std::nullopt;
                resync_budget_ -= cost;
            }
            if (read_header(at, header) == HeaderRead::WHOLE && header.file_type != MAIN_HEADER) return at;
        }
        return std::nullopt;
    }

    bool wants(const Header& header) const
    {
        if (header.file_type == MAIN_HEADER || header.file_type == DIRECTORY ||
            header.file_type == VOLUME_LABEL || header.file_type == CHAPTER_LABEL)
            return false;
        return limits_.wanted(header.name);
    }

    void add(const Header& header, std::string problem, std::vector<uint8_t> bytes = {})
    {
        contents_.members.push_back(
            ArjMember{header.name, header.method, std::move(bytes), std::move(problem)});
    }

    // Unpacks a member wanted into the contents, or says why it is not;
    // false when the archive's bound is reached and no more is read.
    bool take_member(const Header& header)
    {
        if (header.file_type != BINARY_FILE && header.file_type != TEXT_FILE) {
            add(header, "is an entry of unknown type " + std::to_string(header.file_type) + "; not opened");
            return true;
        }
        if (header.flags & GARBLED_FLAG) {
            add(header, "is encrypted with a password; not opened");
            return true;
        }
        if (header.flags & (VOLUME_FLAG | EXTFILE_FLAG)) {
            add(header, "is split across volumes of a multi-volume archive; not opened");
            return true;
        }
        if (header.method > FASTEST) {
            add(header, "is packed by method " + std::to_string(header.method) + ", which is not read");
            return true;
        }
        if (header.original_size > limits_.most_member_bytes) {
            add(header, std::to_string(header.original_size) + " bytes, more than an art file holds");
            return true;
        }
        if (header.original_size > limits_.most_total_bytes - unpacked_) {
            contents_.problems.push_back("unpacks to more than " + std::to_string(limits_.most_total_bytes) +
                                         " bytes; the rest is not read");
            return false;
        }
        Unpacked result = unpack(header);
        if (result.problem.empty() && crc_.of(result.bytes.data(), result.bytes.size()) != header.crc)
            result.problem = "fails its CRC-32 check: it is damaged";
        if (!result.problem.empty()) {
            add(header, "cannot be unpacked: " + result.problem);
            return true;
        }
        unpacked_ += result.bytes.size();
        add(header, {}, std::move(result.bytes));
        return true;
    }

    Unpacked unpack(const Header& header) const
    {
        return unpack_arj(header.method, archive_.data() + header.data_at, header.packed_size,
                          header.original_size);
    }

    const std::vector<uint8_t>& archive_;
    const ArjLimits& limits_;
    const Crc32 crc_;
    ArjContents contents_;
    size_t unpacked_ = 0;
    size_t resync_budget_;
};

} // namespace

ArjUnpacked unpack_arj(int method, const uint8_t* packed, size_t packed_size, size_t original_size)
{
    if (method == STORED) {
        if (packed_size != original_size)
            return {{}, "it is stored, but its stored and original sizes differ"};
        return {std::vector<uint8_t>(packed, packed + packed_size), {}};
    }
    if (method == FASTEST) return FastestUnpacker(packed, packed_size, original_size).run();
    if (method > STORED && method < FASTEST) return HuffmanUnpacker(packed, packed_size, original_size).run();
    return {{}, "method " + std::to_string(method) + " is not read"};
}

bool is_arj(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 2 && bytes[0] == ARJ_HEADER_ID[0] && bytes[1] == ARJ_HEADER_ID[1];
}

ArjContents read_arj(const std::vector<uint8_t>& archive, const ArjLimits& limits)
{
    return ArjReader(archive, limits).read();
}

} // namespace host::issue
