/*
 * Parses key scripts into scan code bytes stamped with frames, using press, release and tap
 * helpers that other code can call as well. Each word is split into an action, a key and a frame,
 * and the matching helper appends its make or break bytes. Words may name frames in any order, so
 * the list is sorted once at the end. The first bad word ends the parse with an error and no
 * events.
 */
#include "host/keys/key_script.h"

#include "host/keys/pc_keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace host {

namespace {

constexpr uint64_t TAP_FRAMES = 2;

struct NamedKey {
    std::string_view name;
    KeyCode code;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Esc", pc_key::ESC},   {"Enter", pc_key::ENTER},  {"Tab", pc_key::TAB},        {"Up", pc_key::UP},
    {"Down", pc_key::DOWN}, {"Left", pc_key::LEFT},    {"Right", pc_key::RIGHT},    {"Home", pc_key::HOME},
    {"End", pc_key::END},   {"PgUp", pc_key::PAGE_UP}, {"PgDn", pc_key::PAGE_DOWN},
};

template <typename Number> std::optional<Number> parse_number(std::string_view text, int base)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops quietly at the first character it cannot use, so the end is compared too:
    // "10x" is refused, as is a number too large for the type.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A word of a script as an error quotes it: long ones cut short.
std::string quoted_word(std::string_view word)
{
    if (word.size() <= QUOTED_WORD_CHARACTERS) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, QUOTED_WORD_CHARACTERS)) + "...' (" +
           std::to_string(word.size()) + " characters)";
}

// Appends without sorting; a caller that adds frames out of order has to sort the list itself.
void add_bytes(std::vector<KeyEvent>& script, const std::vector<uint8_t>& bytes, uint64_t frame)
{
    for (uint8_t byte : bytes)
        script.push_back(KeyEvent{frame, byte});
}

} // namespace

std::optional<KeyCode> key_by_name(std::string_view name)
{
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.name == name) return key.code;
    }
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        // A raw byte is sent as it is; its release sets the break bit.
        if (const auto byte = parse_number<unsigned>(name.substr(2), 16); byte && *byte <= 0xFF) {
            // Never extended, so a script spells out a grey key's prefix itself: "+0xE0@5 +0x48@5"
            // sends E0h, then 48h.
            return KeyCode{static_cast<uint8_t>(*byte), false};
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> make_bytes(KeyCode key)
{
    if (key.extended) return {EXTENDED_PREFIX, key.make};
    return {key.make};
}

std::vector<uint8_t> break_bytes(KeyCode key)
{
    // Only the code takes the break bit, not the prefix: E0h 48h is released as E0h C8h.
    const auto released = static_cast<uint8_t>(key.make | BREAK_BIT);
    if (key.extended) return {EXTENDED_PREFIX, released};
    return {released};
}

void add_press(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame)
{
    add_bytes(script, make_bytes(key), frame);
}

void add_release(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame)
{
    add_bytes(script, break_bytes(key), frame);
}

void add_tap(std::vector<KeyEvent>& script, KeyCode key, uint64_t frame)
{
    add_press(script, key, frame);
    // Held at the largest frame near the top of the range, as a wrapped sum would put the release
    // before the press.
    add_release(script, key, frame <= UINT64_MAX - TAP_FRAMES ? frame + TAP_FRAMES : UINT64_MAX);
}

std::vector<KeyEvent> keys_opening_the_first_entry()
{
    constexpr uint64_t MENU_DRAWN_FRAME = 1;
    std::vector<KeyEvent> keys;
    // Dereferenced without a check, so "Enter" has to stay in NAMED_KEYS.
    add_tap(keys, *key_by_name("Enter"), MENU_DRAWN_FRAME);
    return keys;
}

ParsedScript parse_key_script(std::string_view text)
{
    ParsedScript result;
    size_t position = 0;
    while (position < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
            continue;
        }
        const size_t end = std::min(text.find_first_of(" \t\r\n", position), text.size());
        std::string_view word = text.substr(position, end - position);
        position = end;

        char action = '=';
        // The word has at least one character here, because the loop skipped the blanks before it.
        // Without a sign the action stays '=', a tap.
        if (word[0] == '+' || word[0] == '-') {
            action = word[0];
            word.remove_prefix(1);
        }
        const size_t at = word.find('@');
        const auto key = key_by_name(word.substr(0, at));
        const auto frame =
            at == std::string_view::npos ? std::nullopt : parse_number<uint64_t>(word.substr(at + 1), 10);
        if (!key || !frame) {
            result.error =
                "bad key event " + quoted_word(word) + ": expected NAME@FRAME, +NAME@FRAME or -NAME@FRAME";
            result.events.clear();
            return result;
        }
        if (*frame > LAST_SCRIPT_FRAME) {
            result.error = "bad key event " + quoted_word(word) +
                           ": the frame is after the last one a script may name, " +
                           std::to_string(LAST_SCRIPT_FRAME);
            result.events.clear();
            return result;
        }
        if (action == '+') {
            add_press(result.events, *key, *frame);
        } else if (action == '-') {
            add_release(result.events, *key, *frame);
        } else {
            add_tap(result.events, *key, *frame);
        }
    }
    // The sort must be stable: bytes of one frame keep their order, so a prefix stays ahead of its
    // code, and in "Down@10 Up@12" Down's release at 12 still comes before Up's press.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return result;
}

} // namespace host
