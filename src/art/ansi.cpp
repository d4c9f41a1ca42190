/*
 * Plays art bytes one at a time against a cursor and a current set of colours, storing cells in an
 * image that either has a fixed height or grows as rows are reached. Plain bytes go straight to a
 * cell; an ESC sequence is first parsed whole, then either moves the cursor, erases, changes the
 * colours or is reported. Problems become faults placed at the cursor, and playing goes on after
 * each. One interpreter plays one file, since finishing moves its image and faults out to the
 * caller.
 */
#include "art/ansi.h"

#include "art/vga_colours.h"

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

// Larger parameters mean nothing on an 80-column image; saturating here
// keeps a long digit string from overflowing.
constexpr int PARAMETER_LIMIT = 9999;
// Counts empty fields too. A sequence with more is refused whole instead of being played with its
// tail missing.
constexpr size_t PARAMETER_COUNT_LIMIT = 16;
// Marks a field left empty, which must stay distinct from a written 0: ESC[;5H holds -1 and 5.
constexpr int DEFAULT_PARAMETER = -1;
// The cursor may go below the image (a write there is a fault), but a
// file of endless line feeds must not overflow the row number.
constexpr int CURSOR_ROW_LIMIT = 1000000;
// Cells that erasing may set in all, so that a file of erases that each
// cover a tall image cannot take unbounded time; later erases are skipped.
constexpr long ERASE_BUDGET_CELLS = 16L * TALLEST_VIEWED_ROWS * COLUMNS;
// How much of a faulty sequence a message quotes.
constexpr size_t QUOTED_SEQUENCE_LIMIT = 24;

constexpr uint8_t BOLD_BIT = 0x08;
constexpr uint8_t BRIGHT_COLOUR = 0x08;
constexpr uint8_t DEFAULT_FOREGROUND = 7;
constexpr uint8_t DEFAULT_BACKGROUND = 0;

// One parsed sequence, covering the bytes from `begin` up to but not including `end`. A
// `final_byte` of 0 means it was broken off and has already been reported, so it must not be
// performed.
struct ControlSequence {
    size_t begin = 0; // the ESC
    size_t end = 0;   // one past the final byte
    bool private_mode = false;
    bool standard_form = true; // false: intermediate or misplaced parameter bytes
    bool too_many_parameters = false;
    std::vector<int> parameters;
    uint8_t final_byte = 0;

    // A missing field and an empty one both give `if_default`, while a written 0 comes back as 0.
    // Callers for which 0 means 1 have to raise it themselves.
    int parameter(size_t index, int if_default) const
    {
        if (index >= parameters.size() || parameters[index] == DEFAULT_PARAMETER) return if_default;
        return parameters[index];
    }
};

class AnsiInterpreter {
  public:
    // `closing_row_` and `image_` are initialised from `fixed_height_`, so that member must stay
    // declared before them. Without a fixed height the closing row is switched off and the image
    // starts at one row, to be grown by make_room_for(). The length is cut to the vector's size,
    // which is what keeps later reads of `art_` in range.
    AnsiInterpreter(const std::vector<uint8_t>& art, size_t length, const AnsiOptions& options)
        : art_(art), length_(std::min(length, art.size())), fixed_height_(options.rows > 0),
          closing_row_(fixed_height_ && options.closing_row),
          width_(std::clamp(options.width, 1, WIDEST_ART_COLUMNS)), ice_colours_(options.ice_colours),
          image_(fixed_height_ ? options.rows : 1)
    {
    }

    AnsiOutput run() &&
    {
        size_t at = 0;
        while (at < length_) {
            const uint8_t byte = art_[at];
            if (byte == ESCAPE) {
                // The returned position is always past the ESC, so the loop moves on even when the
                // sequence is faulty.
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
        // Growing by doubling can leave spare rows at the bottom; they are cut off here. Art that
        // draws nothing still yields one row.
        if (!fixed_height_) image_.resize_rows(std::max(1, rows_drawn_));
        return AnsiOutput{std::move(image_), std::move(faults_), faults_not_kept_, cut_at_tallest_};
    }

  private:
    // ---- cursor ------------------------------------------------------------
    int last_column() const { return width_ - 1; }

    void carriage_return() { column_ = 0; }

    void line_feed() { move_to(row_ + 1, 0); }

    // Column 3 goes to 8 and column 8 to 16. On an 80-column row, 75 would go to 80 and is held at
    // 79.
    void tab() { column_ = std::min(last_column(), (column_ / TAB_WIDTH + 1) * TAB_WIDTH); }

    // Holds the cursor between row 0 and CURSOR_ROW_LIMIT and within the art's width, so callers
    // may pass a target that is negative or too large: moving up 5 from row 2 ends on row 0.
    void move_to(long row, long column)
    {
        row_ = static_cast<int>(std::clamp<long>(row, 0, CURSOR_ROW_LIMIT));
        column_ = static_cast<int>(std::clamp<long>(column, 0, last_column()));
    }

    // ---- cells -------------------------------------------------------------
    uint8_t attribute() const
    {
        uint8_t front = foreground_;
        uint8_t back = background_;
        if (inverse_) std::swap(front, back);
        // Foreground 4 on background 1 with bold gives 0x10 | 0x04 | 0x08 = 0x1C. Under inverse
        // the swap comes first and bold is added afterwards, so the same state gives 0x40 | 0x01 |
        // 0x08 = 0x49.
        return static_cast<uint8_t>(((blink_ ? BLINK_BIT : 0) | back << 4 | front | (bold_ ? BOLD_BIT : 0)) &
                                    0xFF);
    }

    void put(uint8_t character)
    {
        const uint8_t cell_attribute = attribute();
        if (fixed_height_) check_write(cell_attribute);
        // Art wider than COLUMNS can bring the cursor to a column the image lacks. The character
        // is then dropped, but the cursor still advances below, so what follows keeps its place.
        if (column_ < COLUMNS && make_room_for(row_)) {
            image_.set(row_, column_, make_cell(character, cell_attribute));
            rows_drawn_ = std::max(rows_drawn_, row_ + 1);
        }
        // Wraps at the art's width, not the image's: with a width of 40, writing column 39 leads
        // to column 0 of the next row.
        if (column_ == last_column()) {
            move_to(row_ + 1, 0);
        } else {
            ++column_;
        }
    }

    // Whether `row` is inside the image, growing an image of the art's own
    // height to reach it.
    bool make_room_for(int row)
    {
        if (row < image_.rows()) return true;
        if (fixed_height_) return false;
        if (row >= TALLEST_VIEWED_ROWS) {
            // `cut_at_tallest_` also serves as the flag that keeps this fault to one report, so it
            // is set only after the test.
            if (!cut_at_tallest_)
                fault_here("the art goes on below row " + std::to_string(TALLEST_VIEWED_ROWS) +
                           ", where it is cut");
            cut_at_tallest_ = true;
            return false;
        }
        // Doubling keeps resizes few when art grows row by row: with 4 rows, reaching row 4 makes
        // 8. A cursor that jumped further gets exactly the rows it needs, so row 20 makes 21.
        image_.resize_rows(std::min(TALLEST_VIEWED_ROWS, std::max(row + 1, image_.rows() * 2)));
        return true;
    }

    // Called only for a fixed height, before the cell is stored. It reports without preventing: a
    // write into the closing row still lands in the image, and put() drops one below the image
    // because make_room_for() refuses it. Each rule is reported at its first breach only.
    void check_write(uint8_t cell_attribute)
    {
        const int last_row = image_.rows() - 1;
        if (row_ == last_row && closing_row_ && !reported_last_row_) {
            reported_last_row_ = true;
            const std::string rows = std::to_string(image_.rows());
            fault_here("writes into row " + rows + ", the last row of a " + rows +
                       "-row image, which must stay zero cells");
        } else if (row_ > last_row && !reported_below_image_) {
            reported_below_image_ = true;
            fault_here("writes below the " + std::to_string(image_.rows()) + " rows of the image");
        }
        // With iCE colours bit 7 is a bright background, which a page may show.
        if ((cell_attribute & BLINK_BIT) != 0 && !ice_colours_ && !reported_blink_) {
            reported_blink_ = true;
            fault_here("cell with the blink bit (SGR 5 or 6): only background colours 0-7 "
                       "are allowed");
        }
    }

    // Blank cells in the current background: character 0, so that an erase
    // on black leaves zero cells, as an untouched image has. Under iCE
    // colours the background may be bright, from its colour or from SGR 5,
    // whose bit 7 brightens it as it does for a written cell.
    uint16_t erased_cell() const
    {
        // Inverse makes the foreground, brightened by bold, the fill colour. Foreground 7 with
        // bold is 15, which without iCE colours is cut to 7 and gives attribute 0x70.
        uint8_t back = inverse_ ? foreground_with_bold() : background_;
        if (!ice_colours_)
            back &= 0x07;
        else if (blink_)
            back |= BRIGHT_COLOUR;
        return make_cell(0, static_cast<uint8_t>((back & 0x0F) << 4));
    }

    // Cells `first_column` to `end_column` - 1 of one row.
    void erase_cells(int row, int first_column, int end_column)
    {
        const uint16_t blank = erased_cell();
        if (blank != 0) {
            if (closing_row_ && row == image_.rows() - 1 && !reported_last_row_) {
                reported_last_row_ = true;
                fault_here("erases row " + std::to_string(row + 1) +
                           ", the last row, in a background colour; it must stay zero cells");
            }
            if (!make_room_for(row)) return;
            rows_drawn_ = std::max(rows_drawn_, row + 1);
        } else if (row >= image_.rows()) {
            return;
        }
        // Each call is charged a full row however few cells it sets, so many tiny erases run out
        // as surely as large ones. This comes after the early returns, so rows outside the image
        // cost nothing.
        erase_budget_ -= COLUMNS;
        if (erase_budget_ < 0) {
            if (!reported_erase_budget_)
                fault_here("erases more than the art could ever hold; later erases are skipped");
            reported_erase_budget_ = true;
            return;
        }
        // Both ends are clamped to the image. A cursor beyond COLUMNS in wide art therefore gives
        // an empty loop.
        for (int column = std::max(0, first_column); column < std::min(COLUMNS, end_column); ++column)
            image_.set(row, column, blank);
    }

    // The rows an erase of the whole display reaches: every row drawn so far
    // and the cursor's own.
    int erased_rows() const
    {
        const int rows = fixed_height_ ? image_.rows() : std::max(rows_drawn_, row_ + 1);
        return std::min(rows, fixed_height_ ? rows : TALLEST_VIEWED_ROWS);
    }

    // ---- escape sequences ----------------------------------------------------
    size_t escape(size_t at)
    {
        if (at + 1 >= length_) {
            fault_here("ESC at the end of the art");
            return length_;
        }
        // Only the ESC is passed over, so the byte after it is played as usual: ESC c draws a c,
        // and a second ESC starts a sequence of its own.
        if (art_[at + 1] != '[') {
            fault_here("unsupported escape ESC " + hex_byte(art_[at + 1]) +
                       " (only ESC[ sequences are understood); the ESC is skipped");
            return at + 1;
        }
        ControlSequence sequence = read_sequence(at);
        // read_sequence() has already reported this one. The byte that broke it off is played
        // next, so a line feed inside a damaged sequence still moves the cursor.
        if (sequence.final_byte == 0) return sequence.end;
        if (sequence.too_many_parameters) {
            // Tested before the private mode, so an overlong private sequence is reported although
            // a shorter one is skipped silently.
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
        // The private marker counts only directly after the bracket; further on, the same byte
        // clears `standard_form` instead.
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
                // The limit is applied at every digit, so the largest value before clamping is
                // 9999 * 10 + 9 = 99999, well inside an int. The first digit has to replace the -1
                // marker by 0 before it is added.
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
                // The final byte closes the last field even if it is empty. A sequence without any
                // digits thus has one default parameter, and ESC[1;m has two: 1 and default.
                add_parameter(sequence, field);
                sequence.final_byte = byte;
                sequence.end = next + 1;
                return sequence;
            } else {
                // `end` must be set before quote() is called, since that is how it knows where the
                // text stops.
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

    // Carries out a complete sequence that is neither private nor overlong; escape() has sorted
    // those out beforehand.
    void perform(const ControlSequence& sequence)
    {
        if (!sequence.standard_form) {
            unsupported(sequence);
            return;
        }
        // Missing, empty and 0 all count as one step, so ESC[A and ESC[0A both move up one row.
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
            // Positions in the file count from 1 and the cursor from 0: ESC[5;10H goes to row 4,
            // column 9. A 0 is read as 1.
            move_to(std::max(1, sequence.parameter(0, 1)) - 1, std::max(1, sequence.parameter(1, 1)) - 1);
            break;
        case 's':
            saved_row_ = row_;
            saved_column_ = column_;
            break;
        case 'u':
            // If nothing was saved before, this goes to the top left corner, where the saved
            // position starts.
            move_to(saved_row_, saved_column_);
            break;
        case 'J':
            erase_display(sequence);
            break;
        case 'K':
            erase_line(sequence);
            break;
        case 'h':
        case 'l':
            // Mode 7 is line wrap, which is always on here.
            if (sequence.parameters.size() != 1 || sequence.parameter(0, 0) != 7) unsupported(sequence);
            break;
        case 't':
            true_colour(sequence);
            break;
        default:
            unsupported(sequence);
            break;
        }
    }

    // The cursor's row is erased only in part for 0 and 1, and the cursor's own cell is included
    // both times. The other rows are erased whole, each as its own erase_cells() call with its own
    // share of the budget.
    void erase_display(const ControlSequence& sequence)
    {
        const int how = sequence.parameter(0, 0);
        const int rows = erased_rows();
        if (how == 0) {
            erase_cells(row_, column_, COLUMNS);
            for (int row = row_ + 1; row < rows; ++row)
                erase_cells(row, 0, COLUMNS);
        } else if (how == 1) {
            // The smaller bound keeps this loop inside the image when the cursor stands below it;
            // erase_cells() itself decides about the cursor's row.
            for (int row = 0; row < std::min(row_, rows); ++row)
                erase_cells(row, 0, COLUMNS);
            erase_cells(row_, 0, column_ + 1);
        } else if (how == 2) {
            for (int row = 0; row < rows; ++row)
                erase_cells(row, 0, COLUMNS);
            move_to(0, 0);
        } else {
            unsupported(sequence);
        }
    }

    void erase_line(const ControlSequence& sequence)
    {
        const int how = sequence.parameter(0, 0);
        if (how == 0) {
            erase_cells(row_, column_, COLUMNS);
        } else if (how == 1) {
            erase_cells(row_, 0, column_ + 1);
        } else if (how == 2) {
            erase_cells(row_, 0, COLUMNS);
        } else {
            unsupported(sequence);
        }
    }

    // ESC[0;r;g;bt sets the background, ESC[1;r;g;bt the foreground.
    void true_colour(const ControlSequence& sequence)
    {
        const int which = sequence.parameter(0, 0);
        // The four fields must be present but may be empty: an empty selector means background,
        // and an empty colour part means 0.
        if (sequence.parameters.size() != 4 || which > 1) {
            unsupported(sequence);
            return;
        }
        const int red = sequence.parameter(1, 0);
        const int green = sequence.parameter(2, 0);
        const int blue = sequence.parameter(3, 0);
        if (which == 1) {
            set_foreground(nearest_vga_colour(red, green, blue));
        } else {
            // Passing `ice_colours_` ties the use of bright colours for the background to the iCE
            // option; a foreground has no such condition.
            background_ = nearest_vga_colour(red, green, blue, ice_colours_);
        }
    }

    // A colour of all 16 in front; bold still brightens the dark eight.
    void set_foreground(uint8_t colour) { foreground_ = colour; }

    // Sets bit 3, so 4 becomes 12 while 12 stays as it is.
    uint8_t foreground_with_bold() const
    {
        return static_cast<uint8_t>(foreground_ | (bold_ ? BOLD_BIT : 0));
    }

    // 38;5;n / 48;5;n or 38;2;r;g;b / 48;2;r;g;b from parameter `at`;
    // returns the index of the last parameter used, or 0 if unreadable.
    size_t extended_colour(const ControlSequence& sequence, size_t at, bool front)
    {
        const int form = sequence.parameter(at + 1, -1);
        uint8_t colour = 0;
        size_t last = 0;
        if (form == 5 && at + 2 < sequence.parameters.size()) {
            colour = vga_colour_of_xterm_index(sequence.parameter(at + 2, 0), front || ice_colours_);
            last = at + 2;
        } else if (form == 2 && at + 4 < sequence.parameters.size()) {
            colour = nearest_vga_colour(sequence.parameter(at + 2, 0), sequence.parameter(at + 3, 0),
                                        sequence.parameter(at + 4, 0), front || ice_colours_);
            last = at + 4;
        } else {
            return 0;
        }
        if (front) {
            set_foreground(colour);
        } else {
            background_ = colour;
        }
        return last;
    }

    // Applies the codes from left to right, so 1;0 ends without bold and 0;1 with it. An empty
    // field counts as 0, which is how ESC[m resets everything.
    void select_graphic_rendition(const ControlSequence& sequence)
    {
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
                set_foreground(PC_COLOUR_OF_SGR_COLOUR[code - 30]);
            } else if (code == 39) {
                set_foreground(DEFAULT_FOREGROUND);
            } else if (code >= 40 && code <= 47) {
                background_ = PC_COLOUR_OF_SGR_COLOUR[code - 40];
            } else if (code == 49) {
                background_ = DEFAULT_BACKGROUND;
            } else if (code >= 90 && code <= 97) {
                // The bright bit becomes part of the colour itself, so a later 22, which only
                // clears `bold_`, leaves it bright.
                set_foreground(static_cast<uint8_t>(PC_COLOUR_OF_SGR_COLOUR[code - 90] | BRIGHT_COLOUR));
            } else if (code >= 100 && code <= 107 && ice_colours_) {
                background_ = static_cast<uint8_t>(PC_COLOUR_OF_SGR_COLOUR[code - 100] | BRIGHT_COLOUR);
            } else if (code >= 100 && code <= 107) {
                // Without iCE colours the background keeps its dark version, so 101 has the same
                // effect as 41 and leaves the blink bit alone.
                background_ = PC_COLOUR_OF_SGR_COLOUR[code - 100];
            } else if ((code == 38 || code == 48) && (i = extended_colour(sequence, i, code == 38)) != 0) {
                continue;
            } else {
                // The parameters after an unknown one may be its arguments
                // (as in 38;5;n), so they are not taken as colours.
                fault_here("unsupported SGR parameter " + std::to_string(code) + " in " + quote(sequence));
                // Codes handled earlier in the same sequence stay in effect.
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
        const size_t end = std::min(sequence.end, sequence.begin + 1 + QUOTED_SEQUENCE_LIMIT);
        for (size_t i = sequence.begin + 1; i < end; ++i) {
            const uint8_t byte = art_[i];
            text += (byte >= 0x20 && byte <= 0x7E) ? std::string(1, static_cast<char>(byte))
                                                   : "<" + hex_byte(byte) + ">";
        }
        if (end < sequence.end) text += "...";
        return text;
    }

    // At the cursor, 1-based.
    void fault_here(std::string message)
    {
        // Once the list is full, later faults are only counted, which bounds the memory a junk
        // file can take while the total stays known.
        if (faults_.size() == FAULTS_KEPT) {
            ++faults_not_kept_;
            return;
        }
        faults_.push_back(Diagnostic{row_ + 1, column_ + 1, std::move(message)});
    }

    // A reference, not a copy, so the caller's vector must outlive the interpreter; play_ansi()
    // uses it up within a single call.
    const std::vector<uint8_t>& art_;
    const size_t length_;
    const bool fixed_height_;
    const bool closing_row_;
    const int width_;
    const bool ice_colours_;
    CellImage image_;
    std::vector<Diagnostic> faults_;
    size_t faults_not_kept_ = 0;
    int rows_drawn_ = 0; // rows up to the last one that holds a drawn cell
    bool cut_at_tallest_ = false;
    // Shared by all erases of the file and never refilled.
    long erase_budget_ = ERASE_BUDGET_CELLS;
    bool reported_erase_budget_ = false;

    int row_ = 0;
    int column_ = 0;
    int saved_row_ = 0;
    int saved_column_ = 0;

    uint8_t foreground_ = DEFAULT_FOREGROUND;
    uint8_t background_ = DEFAULT_BACKGROUND;
    bool bold_ = false;
    bool blink_ = false;
    bool inverse_ = false;

    // Shared by check_write() and erase_cells(): whichever touches the closing row first reports
    // it, and the other then stays silent.
    bool reported_last_row_ = false;
    bool reported_below_image_ = false;
    bool reported_blink_ = false;
};

} // namespace

AnsiOutput play_ansi(const std::vector<uint8_t>& art, size_t length, const AnsiOptions& options)
{
    return AnsiInterpreter(art, length, options).run();
}

} // namespace cellview::ansi
