/*
 * Plays a byte stream through a small terminal state machine, filling a cell image and a list of
 * faults. The main loop takes one byte at a time: it hands ESC to the sequence parser, which
 * returns the index to go on from, and treats CR, LF and TAB as cursor movement and other bytes as
 * characters to write. Parsing a sequence changes nothing but the fault list; acting on it then
 * changes the cursor, the colours or the cells. A fault carries the cursor position at the moment
 * it is recorded, so write checks run before the cursor advances.
 */
#include "ansi_terminal.h"

#include <algorithm>
#include <string>
#include <utility>

namespace cellview::ansi {
namespace {

constexpr uint8_t ESCAPE = 0x1B;
constexpr uint8_t CARRIAGE_RETURN = 0x0D;
constexpr uint8_t LINE_FEED = 0x0A;
constexpr uint8_t TAB = 0x09;
constexpr int TAB_WIDTH = 8;
constexpr int LAST_COLUMN = COLUMNS - 1;

// Larger parameters mean nothing on an 80-column image; saturating here
// keeps a long digit string from overflowing.
constexpr int PARAMETER_LIMIT = 9999;
// A sequence with a 17th parameter is reported and not carried out at all, not even its first 16.
constexpr size_t PARAMETER_COUNT_LIMIT = 16;
// Marks an omitted parameter. Digits cannot produce a negative number, so an empty field stays
// distinct from a written 0 until parameter() fills in the default.
constexpr int DEFAULT_PARAMETER = -1;
// The cursor may go below the image (a write there is a fault), but a
// file of endless line feeds must not overflow the row number.
constexpr int CURSOR_ROW_LIMIT = 1000000;
// How much of a faulty sequence a message quotes.
constexpr size_t QUOTED_SEQUENCE_LIMIT = 24;

constexpr uint8_t BOLD_BIT = 0x08;
// SGR numbers the colours black, red, green, yellow, blue, magenta, cyan,
// white; the PC attribute numbers them black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr uint8_t PC_COLOUR_OF_SGR_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t DEFAULT_FOREGROUND = 7;
constexpr uint8_t DEFAULT_BACKGROUND = 0;

struct ControlSequence {
    size_t begin = 0; // the ESC
    size_t end = 0;   // one past the final byte
    bool private_mode = false;
    bool standard_form = true; // false: intermediate or misplaced parameter bytes
    bool too_many_parameters = false;
    std::vector<int> parameters;
    uint8_t final_byte = 0;

    // Gives the default both for an index beyond the list and for a field left empty: in ESC[;5H
    // index 0 yields if_default and index 1 yields 5.
    int parameter(size_t index, int if_default) const
    {
        if (index >= parameters.size() || parameters[index] == DEFAULT_PARAMETER) return if_default;
        return parameters[index];
    }
};

class Terminal {
  public:
    // Keeps a reference to the art, which must outlive this object. A length beyond the art is cut
    // to its size, so an index below length_ can be read.
    Terminal(const std::vector<uint8_t>& art, size_t length, int rows)
        : art_(art), length_(std::min(length, art.size())), image_(rows)
    {
    }

    // Moves the image and the faults out, so the object is spent afterwards; the && qualifier
    // keeps it from being called on a named Terminal by accident.
    TerminalOutput run() &&
    {
        size_t at = 0;
        while (at < length_) {
            const uint8_t byte = art_[at];
            if (byte == ESCAPE) {
                // The parser consumes at least the ESC, so the loop moves on even through broken
                // sequences. A byte that broke a sequence off is played next as ordinary input.
                at = escape(at);
                continue;
            }
            if (byte == CARRIAGE_RETURN) {
                carriage_return();
            } else if (byte == LINE_FEED) {
                line_feed();
            } else if (byte == TAB) {
                tab();
            } else {
                put(byte);
            }
            ++at;
        }
        return TerminalOutput{std::move(image_), std::move(faults_)};
    }

  private:
    // ---- cursor ------------------------------------------------------------
    void carriage_return()
    {
        column_ = 0;
        wrap_pending_ = false;
    }

    void line_feed() { move_to(row_ + 1, 0); }

    void tab()
    {
        // After a write to column 80 the tab neither moves nor cancels the pending wrap, so the
        // next character still starts a new row.
        if (wrap_pending_) return;
        // Column 3 gives 8 and column 8 gives 16; column 75 would give 80 and is held at 79.
        column_ = std::min(LAST_COLUMN, (column_ / TAB_WIDTH + 1) * TAB_WIDTH);
    }

    // Clamps both coordinates, so row_ is never negative and column_ stays within the row, and
    // drops a pending wrap because the cursor has been placed anew. Callers may pass sums that
    // overshoot, such as row 0 minus 9999.
    void move_to(long row, long column)
    {
        row_ = static_cast<int>(std::clamp<long>(row, 0, CURSOR_ROW_LIMIT));
        column_ = static_cast<int>(std::clamp<long>(column, 0, LAST_COLUMN));
        wrap_pending_ = false;
    }

    // ---- cells -------------------------------------------------------------
    uint8_t attribute() const
    {
        uint8_t front = foreground_;
        uint8_t back = background_;
        if (inverse_) std::swap(front, back);
        // The swap comes before bold is added. Red (4) on blue (1) with inverse and bold gives 4
        // << 4 | 1 | 8 = 0x49, bright blue on red.
        return static_cast<uint8_t>((blink_ ? BLINK_BIT : 0) | back << 4 | front | (bold_ ? BOLD_BIT : 0));
    }

    void put(uint8_t character)
    {
        // A wrap owed from column 80 is carried out before the checks, so that a fault names the
        // cell the character goes to.
        if (wrap_pending_) move_to(row_ + 1, 0);
        const uint8_t cell_attribute = attribute();
        check_write(cell_attribute);
        // A write below the image is dropped, yet the cursor goes on as usual, so later positions
        // stay right. A write into the last row is reported and still stored.
        if (row_ < image_.rows()) image_.set(row_, column_, make_cell(character, cell_attribute));
        if (column_ == LAST_COLUMN) {
            wrap_pending_ = true;
        } else {
            ++column_;
        }
    }

    // Each fault has its own flag and is recorded once per run. The row and blink checks are
    // independent, so one cell can raise both.
    void check_write(uint8_t cell_attribute)
    {
        const int last_row = image_.rows() - 1;
        if (row_ == last_row && !reported_last_row_) {
            reported_last_row_ = true;
            const std::string rows = std::to_string(image_.rows());
            fault_here("writes into row " + rows + ", the last row of a " + rows +
                       "-row image, which must stay zero cells");
        } else if (row_ > last_row && !reported_below_image_) {
            reported_below_image_ = true;
            fault_here("writes below the " + std::to_string(image_.rows()) + " rows of the image");
        }
        if ((cell_attribute & BLINK_BIT) != 0 && !reported_blink_) {
            reported_blink_ = true;
            fault_here("cell with the blink bit (SGR 5 or 6): only background colours 0-7 "
                       "are allowed");
        }
    }

    // The cursor may stand below the image, where there is nothing to clear; an erase there raises
    // no fault, unlike a write.
    void erase_cells(int row, int first_column)
    {
        if (row >= image_.rows()) return;
        for (int column = first_column; column < COLUMNS; ++column)
            image_.set(row, column, 0);
    }

    // ---- escape sequences ----------------------------------------------------
    size_t escape(size_t at)
    {
        // Without a second byte there is nothing to examine; returning length_ ends the loop in
        // run().
        if (at + 1 >= length_) {
            fault_here("ESC at the end of the art");
            return length_;
        }
        if (art_[at + 1] != '[') {
            fault_here("unsupported escape ESC " + hex_byte(art_[at + 1]) +
                       " (only ESC[ sequences are understood)");
            return at + 2;
        }
        ControlSequence sequence = read_sequence(at);
        // No final byte means that read_sequence has already reported the fault, and end is the
        // place to resume.
        if (sequence.final_byte == 0) return sequence.end;
        // Comes before the private-mode test, so a private sequence with too many parameters is
        // reported as well.
        if (sequence.too_many_parameters) {
            fault_here(quote(sequence) + " has more than " + std::to_string(PARAMETER_COUNT_LIMIT) +
                       " parameters");
        } else if (!sequence.private_mode) {
            perform(sequence);
        }
        return sequence.end;
    }

    // Reads ESC [ parameters final. A sequence cut short by the end of the
    // art or by a byte that cannot belong to it is reported here and comes
    // back without a final byte, ending before the intruding byte.
    ControlSequence read_sequence(size_t at)
    {
        ControlSequence sequence;
        sequence.begin = at;
        size_t next = at + 2;
        // The private marker counts only directly after the bracket; the same bytes further on
        // make the sequence non-standard.
        if (next < length_ && art_[next] >= '<' && art_[next] <= '?') {
            sequence.private_mode = true;
            ++next;
        }
        int field = DEFAULT_PARAMETER;
        bool intermediate_seen = false;
        for (; next < length_; ++next) {
            const uint8_t byte = art_[next];
            if (byte >= '0' && byte <= '9' && !intermediate_seen) {
                const int digit = byte - '0';
                // The largest value before saturating is 9999 * 10 + 9 = 99999, well within an
                // int.
                field = std::min(PARAMETER_LIMIT, (field == DEFAULT_PARAMETER ? 0 : field) * 10 + digit);
            } else if (byte == ';' && !intermediate_seen) {
                add_parameter(sequence, field);
                field = DEFAULT_PARAMETER;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                // Intermediate bytes, or parameter bytes after them or in a
                // place only private sequences use.
                intermediate_seen = intermediate_seen || byte <= 0x2F;
                sequence.standard_form = false;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                // The last field has no semicolon after it, so it is added here. This also gives
                // ESC[m one omitted parameter, so a finished sequence has at least one entry.
                add_parameter(sequence, field);
                sequence.final_byte = byte;
                sequence.end = next + 1;
                return sequence;
            } else {
                // Set before quote(), which reads up to end. In ESC[3 followed by CR, end is the
                // index of the CR, which run() then plays.
                sequence.end = next;
                fault_here(quote(sequence) + " is broken off by byte " + hex_byte(byte));
                return sequence;
            }
        }
        sequence.end = length_;
        fault_here(quote(sequence) + " is not finished before the end of the art");
        return sequence;
    }

    static void add_parameter(ControlSequence& sequence, int field)
    {
        if (sequence.parameters.size() == PARAMETER_COUNT_LIMIT) {
            sequence.too_many_parameters = true;
            return;
        }
        sequence.parameters.push_back(field);
    }

    void perform(const ControlSequence& sequence)
    {
        if (!sequence.standard_form) {
            unsupported(sequence);
            return;
        }
        // Zero and an omitted parameter both count as 1: ESC[0A and ESC[A each go up one row.
        const int count = std::max(1, sequence.parameter(0, 1));
        switch (sequence.final_byte) {
        case 'm':
            select_graphic_rendition(sequence);
            break;
        case 'A':
            move_to(static_cast<long>(row_) - count, column_);
            break;
        case 'B':
            move_to(static_cast<long>(row_) + count, column_);
            break;
        case 'C':
            move_to(row_, static_cast<long>(column_) + count);
            break;
        case 'D':
            move_to(row_, static_cast<long>(column_) - count);
            break;
        case 'H':
        case 'f':
            // Positions in the sequence are 1-based: ESC[5;10H gives row_ 4 and column_ 9, and
            // ESC[H gives 0 and 0.
            move_to(std::max(1, sequence.parameter(0, 1)) - 1, std::max(1, sequence.parameter(1, 1)) - 1);
            break;
        case 's':
            saved_row_ = row_;
            saved_column_ = column_;
            break;
        case 'u':
            // Restoring goes through move_to, so a pending wrap is not brought back. Without an
            // earlier save this goes to the top left corner.
            move_to(saved_row_, saved_column_);
            break;
        case 'J':
            erase_display(sequence);
            break;
        case 'K':
            erase_line(sequence);
            break;
        default:
            unsupported(sequence);
            break;
        }
    }

    void erase_display(const ControlSequence& sequence)
    {
        // A bare ESC[J reads as parameter 0 and is therefore a fault here.
        if (sequence.parameter(0, 0) != 2) {
            fault_here(quote(sequence) + ": only ESC[2J (clear all) is supported");
            return;
        }
        for (int row = 0; row < image_.rows(); ++row)
            erase_cells(row, 0);
        // Only the cells and the cursor are reset; the colours, the saved position and the flags
        // of faults already reported stay as they are.
        move_to(0, 0);
    }

    void erase_line(const ControlSequence& sequence)
    {
        if (sequence.parameter(0, 0) != 0) {
            fault_here(quote(sequence) + ": only ESC[K (erase to the end of the row) is supported");
            return;
        }
        erase_cells(row_, column_);
        wrap_pending_ = false;
    }

    void select_graphic_rendition(const ControlSequence& sequence)
    {
        // Codes apply from left to right, each on top of the one before: 1;31 sets bold and then
        // PC colour 4, while 1;0 ends with everything reset. An omitted code reads as 0, so ESC[m
        // resets too.
        for (size_t i = 0; i < sequence.parameters.size(); ++i) {
            const int code = sequence.parameter(i, 0);
            if (code == 0) {
                foreground_ = DEFAULT_FOREGROUND;
                background_ = DEFAULT_BACKGROUND;
                bold_ = blink_ = inverse_ = false;
            } else if (code == 1) {
                bold_ = true;
            } else if (code == 22) {
                bold_ = false;
            } else if (code == 5 || code == 6) {
                blink_ = true;
            } else if (code == 25) {
                blink_ = false;
            } else if (code == 7) {
                inverse_ = true;
            } else if (code == 27) {
                inverse_ = false;
            } else if (code >= 30 && code <= 37) {
                foreground_ = PC_COLOUR_OF_SGR_COLOUR[code - 30];
            } else if (code == 39) {
                foreground_ = DEFAULT_FOREGROUND;
            } else if (code >= 40 && code <= 47) {
                background_ = PC_COLOUR_OF_SGR_COLOUR[code - 40];
            } else if (code == 49) {
                background_ = DEFAULT_BACKGROUND;
            } else {
                // The parameters after an unknown one may be its arguments
                // (as in 38;5;n), so they are not taken as colours.
                fault_here("unsupported SGR parameter " + std::to_string(code) + " in " + quote(sequence));
                // Codes before the unknown one keep their effect. In 1;38;5;4 bold is set, and
                // stopping at 38 keeps the 5 from turning blink on.
                return;
            }
        }
    }

    void unsupported(const ControlSequence& sequence)
    {
        fault_here("unsupported escape sequence " + quote(sequence));
    }

    // ---- faults ------------------------------------------------------------
    std::string quote(const ControlSequence& sequence) const
    {
        std::string text = "ESC";
        // The limit counts art bytes after the ESC, not characters of the message, where an
        // unprintable byte takes up more room.
        const size_t end = std::min(sequence.end, sequence.begin + 1 + QUOTED_SEQUENCE_LIMIT);
        for (size_t i = sequence.begin + 1; i < end; ++i) {
            const uint8_t byte = art_[i];
            text += (byte >= 0x20 && byte <= 0x7E) ? std::string(1, static_cast<char>(byte))
                                                   : "<" + hex_byte(byte) + ">";
        }
        if (end < sequence.end) text += "...";
        return text;
    }

    // At the cursor, 1-based; a cursor waiting to wrap is in column 80.
    void fault_here(std::string message)
    {
        faults_.push_back(Diagnostic{row_ + 1, column_ + 1, std::move(message)});
    }

    const std::vector<uint8_t>& art_;
    const size_t length_;
    CellImage image_;
    std::vector<Diagnostic> faults_;

    int row_ = 0;
    int column_ = 0;
    // True after column 80 has been written, while column_ still says 79. It tells a full row
    // apart from a cursor merely placed on its last column.
    bool wrap_pending_ = false;
    int saved_row_ = 0;
    int saved_column_ = 0;

    uint8_t foreground_ = DEFAULT_FOREGROUND;
    uint8_t background_ = DEFAULT_BACKGROUND;
    // Kept apart from foreground_, so bold outlasts a change of colour and brightens whichever
    // colour inverse puts in front.
    bool bold_ = false;
    bool blink_ = false;
    bool inverse_ = false;

    bool reported_last_row_ = false;
    bool reported_below_image_ = false;
    bool reported_blink_ = false;
};

} // namespace

TerminalOutput play_ansi(const std::vector<uint8_t>& art, size_t length, int rows)
{
    // A new Terminal for each call means that no colours, cursor position or fault flags carry
    // over from one art to the next.
    return Terminal(art, length, rows).run();
}

} // namespace cellview::ansi
