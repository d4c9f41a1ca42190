/*
 * Turns the raw bytes a terminal sends into key events, plus interrupt and suspend requests for
 * Ctrl+C and Ctrl+Z. Bytes collect in a pending buffer; each feed decodes as many whole keys and
 * escape sequences as it can and leaves an unfinished tail for the next feed. Because a lone Esc
 * looks like the start of a sequence, the caller has to call expire once the deadline passes,
 * which settles whatever is still pending. Whether event reports are on decides if sequences yield
 * presses and releases or plain strikes.
 */
#include "host/terminal/input.h"

#include "host/keys/pc_keys.h"

#include <charconv>
#include <iterator>

namespace host {

namespace {

constexpr char ESC = '\x1b';
// Limits how much an unfinished CSI sequence can hold back: past this many parameter bytes the
// buffer is given up instead of waiting for a final byte.
constexpr size_t LONGEST_SEQUENCE = 64;

constexpr char CTRL_C = '\x03';
constexpr char CTRL_Z = '\x1a';
// Tested after one has been taken off the transmitted modifier number, so Ctrl alone arrives as 5
// and becomes 4.
constexpr unsigned CTRL_MODIFIER_BIT = 4;

// Key numbers of the kitty protocol beyond the Unicode ones.
constexpr unsigned KITTY_ESCAPE = 27;
constexpr unsigned KITTY_ENTER = 13;
constexpr unsigned KITTY_TAB = 9;
constexpr unsigned KITTY_BACKSPACE = 127;
constexpr unsigned KITTY_CAPS_LOCK = 57358;
constexpr unsigned KITTY_SCROLL_LOCK = 57359;
constexpr unsigned KITTY_NUM_LOCK = 57360;
constexpr unsigned KITTY_KEYPAD_FIRST = 57399;   // KP_0, then as in KEYPAD_KEYS
constexpr unsigned KITTY_MODIFIER_FIRST = 57441; // LEFT_SHIFT, then as in MODIFIER_KEYS
constexpr unsigned KITTY_KEYPAD_BEGIN = 57427;

// KP_0-KP_9, decimal, divide, multiply, subtract, add, Enter, equal,
// separator, then the keypad's arrows, page keys, Home, End, Insert, Delete
// and Begin.
constexpr std::optional<KeyCode> KEYPAD_KEYS[] = {
    pc_key::KEYPAD_0,    pc_key::KEYPAD_1,     pc_key::KEYPAD_2,     pc_key::KEYPAD_3,
    pc_key::KEYPAD_4,    pc_key::KEYPAD_5,     pc_key::KEYPAD_6,     pc_key::KEYPAD_7,
    pc_key::KEYPAD_8,    pc_key::KEYPAD_9,     pc_key::KEYPAD_POINT, pc_key::KEYPAD_SLASH,
    pc_key::KEYPAD_STAR, pc_key::KEYPAD_MINUS, pc_key::KEYPAD_PLUS,  pc_key::KEYPAD_ENTER,
    std::nullopt,        pc_key::KEYPAD_POINT, pc_key::KEYPAD_4,     pc_key::KEYPAD_6,
    pc_key::KEYPAD_8,    pc_key::KEYPAD_2,     pc_key::KEYPAD_9,     pc_key::KEYPAD_3,
    pc_key::KEYPAD_7,    pc_key::KEYPAD_1,     pc_key::KEYPAD_0,     pc_key::KEYPAD_POINT,
    pc_key::KEYPAD_5,
};
static_assert(std::size(KEYPAD_KEYS) == KITTY_KEYPAD_BEGIN - KITTY_KEYPAD_FIRST + 1,
              "one entry per keypad key");

// Left Shift, Ctrl, Alt, Super, Hyper, Meta, then the right ones.
constexpr std::optional<KeyCode> MODIFIER_KEYS[] = {
    pc_key::LEFT_SHIFT,  pc_key::LEFT_CTRL,  pc_key::LEFT_ALT,  std::nullopt, std::nullopt, std::nullopt,
    pc_key::RIGHT_SHIFT, pc_key::RIGHT_CTRL, pc_key::RIGHT_ALT, std::nullopt, std::nullopt, std::nullopt,
};

std::optional<KeyCode> kitty_key(unsigned number)
{
    switch (number) {
    case KITTY_ESCAPE:
        return pc_key::ESC;
    case KITTY_ENTER:
        return pc_key::ENTER;
    case KITTY_TAB:
        return pc_key::TAB;
    case KITTY_BACKSPACE:
        return pc_key::BACKSPACE;
    case KITTY_CAPS_LOCK:
        return pc_key::CAPS_LOCK;
    case KITTY_SCROLL_LOCK:
        return pc_key::SCROLL_LOCK;
    case KITTY_NUM_LOCK:
        return pc_key::NUM_LOCK;
    default:
        break;
    }
    // The key numbers are consecutive, so the offset is the table index: 57414 - 57399 = 15, the
    // keypad's Enter. Entries without a PC key are nullopt and produce no event.
    if (number >= KITTY_KEYPAD_FIRST && number <= KITTY_KEYPAD_BEGIN)
        return KEYPAD_KEYS[number - KITTY_KEYPAD_FIRST];
    if (number >= KITTY_MODIFIER_FIRST && number < KITTY_MODIFIER_FIRST + std::size(MODIFIER_KEYS))
        return MODIFIER_KEYS[number - KITTY_MODIFIER_FIRST];
    // The range check has to come before the cast, since a larger number cut down to a char could
    // pass for another key: 0x161 would become 0x61, the letter a.
    if (number > ' ' && number < 0x7F) return pc_key::typing_key(static_cast<char>(number));
    if (number == ' ') return pc_key::SPACE;
    return std::nullopt;
}

// CSI n ~
std::optional<KeyCode> tilde_key(unsigned number)
{
    switch (number) {
    case 1:
    case 7:
        return pc_key::HOME;
    case 2:
        return pc_key::INSERT;
    case 3:
        return pc_key::DELETE;
    case 4:
    case 8:
        return pc_key::END;
    case 5:
        return pc_key::PAGE_UP;
    case 6:
        return pc_key::PAGE_DOWN;
    case KITTY_KEYPAD_BEGIN:
        return pc_key::KEYPAD_5;
    default:
        break;
    }
    // F1-F5 are 11-15, F6-F10 17-21, F11 and F12 23 and 24.
    if (number >= 11 && number <= 15) return pc_key::function_key(number - 10);
    // The numbering skips 16 and 22, so the amount subtracted grows by one after each gap: 17 - 11
    // gives F6, 23 - 12 gives F11.
    if (number >= 17 && number <= 21) return pc_key::function_key(number - 11);
    if (number == 23 || number == 24) return pc_key::function_key(number - 12);
    return std::nullopt;
}

// CSI 1 letter and SS3 letter
std::optional<KeyCode> letter_key(char letter)
{
    switch (letter) {
    case 'A':
        return pc_key::UP;
    case 'B':
        return pc_key::DOWN;
    case 'C':
        return pc_key::RIGHT;
    case 'D':
        return pc_key::LEFT;
    case 'E':
        return pc_key::KEYPAD_5;
    case 'F':
        return pc_key::END;
    case 'H':
        return pc_key::HOME;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return pc_key::function_key(static_cast<unsigned>(letter - 'P' + 1));
    case 'Z': // Shift+Tab
        return pc_key::TAB;
    default:
        return std::nullopt;
    }
}

// Control bytes that share a code with a key count as that key, so Ctrl+J (line feed) is Enter and
// Ctrl+H (backspace) is Backspace.
std::optional<KeyCode> byte_key(char byte)
{
    switch (byte) {
    case '\r':
    case '\n':
        return pc_key::ENTER;
    case '\t':
        return pc_key::TAB;
    case '\x7f':
    case '\b':
        return pc_key::BACKSPACE;
    default:
        return pc_key::typing_key(byte);
    }
}

// The numbers of a CSI sequence: fields split by ';', sub-fields by ':'.
struct CsiNumbers {
    static constexpr size_t FIELDS = 3;
    static constexpr size_t SUBFIELDS = 3;
    std::optional<unsigned> value[FIELDS][SUBFIELDS];

    unsigned get(size_t field, size_t subfield, unsigned otherwise) const
    {
        return value[field][subfield].value_or(otherwise);
    }
};

// Keeps an omitted number apart from a zero by leaving it empty, so each caller can choose its own
// default. For "97;1:3" field 0 holds 97, and field 1 holds 1 with sub-field 3.
CsiNumbers parse_numbers(std::string_view text)
{
    CsiNumbers numbers;
    size_t field = 0;
    size_t subfield = 0;
    size_t start = 0;
    // Runs one step past the end so that the last number, which has no separator after it, is
    // stored too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';' && text[i] != ':') continue;
        unsigned number = 0;
        const auto result = std::from_chars(text.data() + start, text.data() + i, number);
        // The number has to fill the whole stretch between separators; empty, overflowing or
        // partly numeric text leaves the entry unset. Fields beyond the table are skipped, but
        // scanning goes on.
        if (field < CsiNumbers::FIELDS && subfield < CsiNumbers::SUBFIELDS && result.ec == std::errc() &&
            result.ptr == text.data() + i) {
            numbers.value[field][subfield] = number;
        }
        if (i < text.size() && text[i] == ';') {
            ++field;
            subfield = 0;
        } else {
            ++subfield;
        }
        start = i + 1;
    }
    return numbers;
}

} // namespace

void TerminalInputDecoder::feed(std::string_view bytes, Clock::time_point now,
                                std::vector<TerminalKeyEvent>& events)
{
    if (bytes.empty()) return;
    if (pending_.empty()) pending_since_ = now;
    pending_.append(bytes);
    decode(false, events);
    // Restarts the wait at each arrival, so a sequence that comes in several reads is not cut
    // short while its bytes keep coming.
    if (!pending_.empty()) pending_since_ = now;
}

void TerminalInputDecoder::expire(Clock::time_point now, std::vector<TerminalKeyEvent>& events)
{
    // Reaching the deadline exactly counts as expired, so a caller that sleeps until deadline()
    // gets its result on that call.
    if (pending_.empty() || now - pending_since_ < LONE_ESCAPE_WAIT) return;
    decode(true, events);
    pending_.clear();
}

std::optional<TerminalInputDecoder::Clock::time_point> TerminalInputDecoder::deadline() const
{
    if (pending_.empty()) return std::nullopt;
    return pending_since_ + LONE_ESCAPE_WAIT;
}

// Decodes what it can; with `flush`, an incomplete sequence at the end is
// taken as it stands.
void TerminalInputDecoder::decode(bool flush, std::vector<TerminalKeyEvent>& events)
{
    const KeyAction strike = KeyAction::Strike;
    const auto key = [&events](KeyCode code, KeyAction action) {
        events.push_back(TerminalKeyEvent{TerminalKeyEvent::Kind::Key, code, action});
    };
    const auto request = [&events](TerminalKeyEvent::Kind kind) {
        events.push_back(TerminalKeyEvent{kind, {}, {}});
    };

    size_t position = 0;
    while (position < pending_.size()) {
        const char byte = pending_[position];
        if (byte != ESC) {
            if (byte == CTRL_C) {
                request(TerminalKeyEvent::Kind::Interrupt);
            } else if (byte == CTRL_Z) {
                request(TerminalKeyEvent::Kind::Suspend);
            } else if (const auto code = byte_key(byte)) {
                key(*code, strike);
            }
            ++position;
            continue;
        }
        // An ESC at the end may be the Esc key or the first byte of a sequence still on its way.
        // It stays pending until more bytes come or the flush decides for the key.
        if (position + 1 == pending_.size()) {
            if (!flush) break;
            key(pc_key::ESC, strike);
            ++position;
            continue;
        }
        const char next = pending_[position + 1];
        if (next == '[') {
            const size_t end = decode_csi(position + 2, flush, events);
            // Zero cannot be a real end, as a sequence takes at least two bytes. Leaving position
            // on the ESC keeps the whole sequence for another try.
            if (end == 0) break;
            position = end;
        } else if (next == 'O') {
            if (position + 2 == pending_.size()) {
                if (!flush) break;
                position = pending_.size();
                continue;
            }
            // An unknown letter gives no event, but its three bytes are still consumed, so the
            // letter is not typed as a key.
            if (const auto code = letter_key(pending_[position + 2]))
                key(*code, kitty_events_ ? KeyAction::Press : strike);
            position += 3;
        } else if (next == ESC) {
            // Only the first ESC is consumed, because the second may open a sequence: ESC ESC [ A
            // gives Esc, then Up.
            key(pc_key::ESC, strike);
            ++position;
        } else {
            // Alt and a key: the key.
            if (const auto code = byte_key(next)) key(*code, strike);
            position += 2;
        }
    }
    // Removed only after the loop, since position and the offsets passed to decode_csi index into
    // this buffer.
    pending_.erase(0, position);
}

// Returns the position after the sequence, or 0 while it is incomplete.
size_t TerminalInputDecoder::decode_csi(size_t start, bool flush, std::vector<TerminalKeyEvent>& events)
{
    size_t end = start;
    // Parameter and intermediate bytes lie in 0x20 to 0x3F; the first byte outside that range
    // either ends the sequence or breaks it.
    while (end < pending_.size() && pending_[end] >= 0x20 && pending_[end] <= 0x3F)
        ++end;
    if (end == pending_.size()) {
        if (flush || end - start > LONGEST_SEQUENCE) return pending_.size();
        return 0;
    }
    const char final_byte = pending_[end];
    if (final_byte < 0x40 || final_byte > 0x7E) return end; // broken off: drop it, keep the byte
    const std::string_view parameters(pending_.data() + start, end - start);
    // A leading <, =, > or ? marks a private sequence, such as a terminal's reply to a query. It
    // is swallowed whole, so its final letter is not looked up as a key.
    const bool private_marker = !parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?';
    if (private_marker) return end + 1;

    const CsiNumbers numbers = parse_numbers(parameters);
    // The modifier number is sent as one plus the bits, and a missing one means none held. "99;5u"
    // gives 5 - 1 = 4, which is Ctrl, with 99 for c: an interrupt.
    const unsigned modifiers = numbers.get(1, 0, 1) - 1;
    // An event type counts only when event reports were asked for: a
    // legacy terminal never sends one, and honouring a stray one would hold
    // a key that no release is ever going to let go of.
    const std::optional<unsigned> event = kitty_events_ ? numbers.value[1][1] : std::nullopt;
    // With reports on, a missing event type or type 1 is a press; "97;1:3u" is the release of the
    // A key.
    KeyAction action = kitty_events_ ? KeyAction::Press : KeyAction::Strike;
    if (event == 2u) action = KeyAction::Repeat;
    if (event == 3u) action = KeyAction::Release;

    std::optional<KeyCode> code;
    if (final_byte == 'u') {
        const unsigned number = numbers.get(0, 0, 0);
        const bool ctrl = (modifiers & CTRL_MODIFIER_BIT) != 0;
        if (ctrl && (number == 'c' || number == 'z')) {
            // Repeats and releases make no request, as otherwise holding or letting go of Ctrl+C
            // once could count as the second one that ends the run.
            if (action == KeyAction::Press || action == KeyAction::Strike) {
                events.push_back(TerminalKeyEvent{number == 'c' ? TerminalKeyEvent::Kind::Interrupt
                                                                : TerminalKeyEvent::Kind::Suspend,
                                                  {},
                                                  {}});
            }
            // Returns for every action, so no part of these two combinations goes on as an
            // ordinary C or Z key event.
            return end + 1;
        }
        code = kitty_key(number);
    } else if (final_byte == '~') {
        code = tilde_key(numbers.get(0, 0, 0));
    } else {
        code = letter_key(final_byte);
    }
    if (code) events.push_back(TerminalKeyEvent{TerminalKeyEvent::Kind::Key, *code, action});
    return end + 1;
}

} // namespace host
