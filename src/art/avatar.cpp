/*
 * Recognises Avatar codes and rewrites them as ANSI sequences in one pass from start to end. Each
 * code is consumed together with its arguments, so an argument byte is not taken for a command;
 * other bytes are copied, which keeps embedded ANSI sequences whole. Both functions read only the
 * first `length` bytes, which the file must hold.
 */
#include "art/avatar.h"

#include "art/pcboard.h"

#include <string>

namespace cellview::ansi {
namespace {

constexpr uint8_t COMMAND = 0x16;      // ^V
constexpr uint8_t REPEAT = 0x19;       // ^Y
constexpr uint8_t CLEAR_SCREEN = 0x0C; // ^L
constexpr uint8_t SET_ATTRIBUTE = 0x01;
constexpr uint8_t BLINK_ON = 0x02;
constexpr uint8_t UP = 0x03;
constexpr uint8_t DOWN = 0x04;
constexpr uint8_t LEFT = 0x05;
constexpr uint8_t RIGHT = 0x06;
constexpr uint8_t CLEAR_TO_END_OF_ROW = 0x07;
constexpr uint8_t MOVE_TO = 0x08;
// AVT/0 attributes have no blink bit: ^V^B sets blink.
constexpr uint8_t ATTRIBUTE_MASK = 0x7F;
// ^L leaves the screen in cyan on black.
constexpr uint8_t CLEARED_ATTRIBUTE = 0x03;

void append(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// A clear screen alone does not count, since form feed can stand in other text. A ^Y counts
// whenever two bytes follow it.
bool reads_as_avatar(const std::vector<uint8_t>& file, size_t length)
{
    // Written as at + 1 < length because length - 1 would wrap around for an empty file.
    for (size_t at = 0; at + 1 < length; ++at) {
        if (file[at] == COMMAND && file[at + 1] >= SET_ATTRIBUTE && file[at + 1] <= MOVE_TO) return true;
        if (file[at] == REPEAT && at + 2 < length) return true;
    }
    return false;
}

std::vector<uint8_t> avatar_as_ansi(const std::vector<uint8_t>& file, size_t length)
{
    std::vector<uint8_t> out;
    out.reserve(length);
    for (size_t at = 0; at < length;) {
        const uint8_t byte = file[at];
        if (byte == CLEAR_SCREEN) {
            // The colour goes out before the clear, so it is already in force when the screen is
            // cleared.
            const std::vector<uint8_t> sgr = sgr_of_attribute(CLEARED_ATTRIBUTE);
            out.insert(out.end(), sgr.begin(), sgr.end());
            append(out, "\x1b[2J");
            ++at;
        } else if (byte == REPEAT && at + 2 < length) {
            // Count first, then character: 19h 2Ah 05h becomes five asterisks, and a count of 0
            // writes nothing.
            out.insert(out.end(), file[at + 2], file[at + 1]);
            at += 3;
        } else if (byte == COMMAND && at + 1 < length) {
            const uint8_t command = file[at + 1];
            at += 2;
            switch (command) {
            case SET_ATTRIBUTE:
                if (at < length) {
                    // 9Fh is taken as 1Fh.
                    const std::vector<uint8_t> sgr = sgr_of_attribute(file[at] & ATTRIBUTE_MASK);
                    out.insert(out.end(), sgr.begin(), sgr.end());
                    ++at;
                }
                break;
            case BLINK_ON:
                append(out, "\x1b[5m");
                break;
            case UP:
                append(out, "\x1b[A");
                break;
            case DOWN:
                append(out, "\x1b[B");
                break;
            case LEFT:
                append(out, "\x1b[D");
                break;
            case RIGHT:
                append(out, "\x1b[C");
                break;
            case CLEAR_TO_END_OF_ROW:
                append(out, "\x1b[K");
                break;
            case MOVE_TO:
                // Both arguments must be there: 16h 08h 05h 0Ah becomes ESC[5;10H, row 5, column
                // 10.
                if (at + 2 <= length) {
                    append(out,
                           "\x1b[" + std::to_string(file[at]) + ";" + std::to_string(file[at + 1]) + "H");
                    at += 2;
                }
                break;
            default:
                break; // a command of a later Avatar: nothing drawn
            }
        } else {
            // Also takes a ^V or ^Y too near the end to have its arguments.
            out.push_back(byte);
            ++at;
        }
    }
    return out;
}

} // namespace cellview::ansi
