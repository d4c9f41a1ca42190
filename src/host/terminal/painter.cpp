#include "host/terminal/painter.h"

#include "host/terminal/cp437.h"

#include <algorithm>

namespace host {

namespace {

constexpr char32_t FULL_BLOCK = U'\u2588';

unsigned decimal_digits(unsigned value)
{
    unsigned digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// ESC [ row ; column H
unsigned position_cost(unsigned row, unsigned column)
{
    return 4 + decimal_digits(row + 1) + decimal_digits(column + 1);
}

// ESC [ count C, the count left out for one
unsigned forward_cost(unsigned count)
{
    return count == 1 ? 3 : 3 + decimal_digits(count);
}

void append_colour(std::string& out, const char* layer, const char* default_code, TerminalColour colour)
{
    if (colour == DEFAULT_COLOUR) {
        out += default_code;
        return;
    }
    out += layer;
    if ((colour & PALETTE_COLOUR) != 0) {
        out += ";5;" + std::to_string(colour & 0xFF);
        return;
    }
    out += ";2;" + std::to_string(colour >> 16 & 0xFF) + ';' + std::to_string(colour >> 8 & 0xFF) + ';' +
           std::to_string(colour & 0xFF);
}

} // namespace

void TerminalPainter::forget()
{
    cleared_ = false;
}

// The colour changes a cell needs before it is sent: a space shows only
// its background and a full block only its foreground.
unsigned TerminalPainter::colour_changes(const TerminalCell& cell) const
{
    const bool foreground = cell.character != U' ' && cell.foreground != foreground_;
    const bool background = cell.character != FULL_BLOCK && cell.background != background_;
    return unsigned{foreground} + unsigned{background};
}

// Of the cells that show `cell`'s picture, the one that needs fewer
// colour changes.
TerminalCell TerminalPainter::cheaper_form(const TerminalCell& cell) const
{
    const CellForms forms = cell_forms(cell);
    return colour_changes(forms.second) < colour_changes(forms.first) ? forms.second : forms.first;
}

void TerminalPainter::set_colours(const TerminalCell& cell, std::string& out)
{
    const bool foreground = cell.character != U' ' && cell.foreground != foreground_;
    const bool background = cell.character != FULL_BLOCK && cell.background != background_;
    if (!foreground && !background) return;
    out += "\x1b[";
    if (foreground) append_colour(out, "38", "39", cell.foreground);
    if (foreground && background) out += ';';
    if (background) append_colour(out, "48", "49", cell.background);
    out += 'm';
    if (foreground) foreground_ = cell.foreground;
    if (background) background_ = cell.background;
}

void TerminalPainter::move_to(unsigned row, unsigned column, std::string& out)
{
    if (cursor_known_ && cursor_row_ == row && cursor_column_ == column) return;
    if (cursor_known_ && cursor_row_ == row && cursor_column_ < column) {
        const unsigned gap = column - cursor_column_;
        const unsigned move = std::min(forward_cost(gap), position_cost(row, column));
        unsigned bridge = 0;
        bool bridgeable = true;
        for (unsigned c = cursor_column_; c < column && bridgeable; ++c) {
            const TerminalCell form = cheaper_form(shown_.at(row, c));
            bridgeable = colour_changes(form) == 0;
            bridge += utf8_length(form.character);
        }
        if (bridgeable && bridge < move) {
            for (unsigned c = cursor_column_; c < column; ++c) {
                TerminalCell& shown = shown_.at(row, c);
                shown = cheaper_form(shown);
                append_utf8(out, shown.character);
            }
        } else if (forward_cost(gap) < position_cost(row, column)) {
            out += gap == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(gap) + 'C';
        } else {
            out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
        }
    } else {
        out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }
    cursor_known_ = true;
    cursor_row_ = row;
    cursor_column_ = column;
}

// After the last column the cursor waits to wrap, a state best not relied
// on: its place counts as unknown.
void TerminalPainter::send_cell(unsigned row, unsigned column, const TerminalCell& cell, std::string& out)
{
    move_to(row, column, out);
    const TerminalCell form = cheaper_form(cell);
    set_colours(form, out);
    append_utf8(out, form.character);
    shown_.at(row, column) = form;
    ++cursor_column_;
    if (cursor_column_ >= shown_.size().columns) cursor_known_ = false;
}

// Scrolling moves the rows within a scroll region (CSI top;bottom r, then
// CSI S or CSI T); the row it brings in is blank in the default colours.
// Which way to scroll is judged by cells the same as composed: a cell sent
// in its other form counts as not matching, which only the edges of block
// art are, and comparing by look costs more than it gains here.
void TerminalPainter::scroll_if_moved(const TerminalGrid& picture, RowSpan rows, std::string& out)
{
    const unsigned columns = picture.size().columns;
    const auto matches = [&](int shift) {
        unsigned count = 0;
        for (unsigned row = rows.top; row < rows.top + rows.count; ++row) {
            const int from = static_cast<int>(row) + shift;
            if (from < static_cast<int>(rows.top) || from >= static_cast<int>(rows.top + rows.count))
                continue;
            for (unsigned column = 0; column < columns; ++column)
                count += picture.at(row, column) == shown_.at(static_cast<unsigned>(from), column);
        }
        return count;
    };
    const unsigned unmoved = matches(0);
    if (unmoved + 2 * columns >= rows.count * columns) return; // too little changed to gain
    const unsigned moved_up = matches(1);
    const unsigned moved_down = matches(-1);
    // Worth it when it saves more than the two rows it leaves to send.
    if (std::max(moved_up, moved_down) <= unmoved + 2 * columns) return;
    const bool up = moved_up >= moved_down;

    out += "\x1b[0m\x1b[" + std::to_string(rows.top + 1) + ';' + std::to_string(rows.top + rows.count) + 'r';
    out += up ? "\x1b[S" : "\x1b[T";
    out += "\x1b[r";
    foreground_ = DEFAULT_COLOUR;
    background_ = DEFAULT_COLOUR;
    cursor_known_ = false;
    const unsigned last = rows.top + rows.count - 1;
    for (unsigned step = 0; step + 1 < rows.count; ++step) {
        const unsigned row = up ? rows.top + step : last - step;
        const unsigned from = up ? row + 1 : row - 1;
        for (unsigned column = 0; column < columns; ++column)
            shown_.at(row, column) = shown_.at(from, column);
    }
    for (unsigned column = 0; column < columns; ++column)
        shown_.at(up ? last : rows.top, column) = TerminalCell{};
}

// Only the cells that changed since the last picture are looked up again,
// and each colour once in a while: the picture in palette colours costs
// about what comparing it does.
void TerminalPainter::to_palette(const TerminalGrid& wanted, RowSpan rows)
{
    const bool same_size = in_palette_.size() == wanted.size() && wanted_before_.size() == wanted.size();
    if (!same_size) {
        in_palette_.reset(wanted.size());
        wanted_before_.reset(wanted.size());
        rows = RowSpan{0, wanted.size().rows};
    }
    for (unsigned row = rows.top; row < rows.top + rows.count; ++row) {
        for (unsigned column = 0; column < wanted.size().columns; ++column) {
            const TerminalCell& cell = wanted.at(row, column);
            TerminalCell& before = wanted_before_.at(row, column);
            if (same_size && cell == before) continue;
            before = cell;
            in_palette_.at(row, column) = TerminalCell{cell.character, palette_.nearest(cell.foreground),
                                                       palette_.nearest(cell.background)};
        }
    }
}

TerminalColour PaletteCache::nearest(TerminalColour rgb)
{
    Entry& entry = entries_[(rgb ^ rgb >> 8 ^ rgb >> 16) % entries_.size()];
    if (!entry.used || entry.rgb != rgb) entry = Entry{true, rgb, nearest_palette_colour(rgb)};
    return entry.nearest;
}

void TerminalPainter::send_changed_cells(const TerminalGrid& picture, RowSpan rows, std::string& out)
{
    const unsigned columns = picture.size().columns;
    for (unsigned row = rows.top; row < rows.top + rows.count; ++row) {
        for (unsigned column = 0; column < columns; ++column) {
            const TerminalCell& cell = picture.at(row, column);
            if (!looks_alike(cell, shown_.at(row, column))) send_cell(row, column, cell, out);
        }
    }
}

void TerminalPainter::paint_rows(const TerminalGrid& wanted, std::string& out, RowSpan changed)
{
    const TerminalSize size = wanted.size();
    if (!cleared_ || shown_.size() != size || changed.top + changed.count > size.rows) {
        paint(wanted, out);
        return;
    }
    if (depth_ == ColourDepth::Palette256) to_palette(wanted, changed);
    send_changed_cells(depth_ == ColourDepth::Palette256 ? in_palette_ : wanted, changed, out);
}

void TerminalPainter::paint(const TerminalGrid& wanted, std::string& out, RowSpan scrolling)
{
    if (depth_ == ColourDepth::Palette256) to_palette(wanted, RowSpan{0, wanted.size().rows});
    const TerminalGrid& picture = depth_ == ColourDepth::Palette256 ? in_palette_ : wanted;
    if (!cleared_ || shown_.size() != picture.size()) {
        out += "\x1b[0m\x1b[2J";
        shown_.reset(picture.size());
        cleared_ = true;
        cursor_known_ = false;
        foreground_ = DEFAULT_COLOUR;
        background_ = DEFAULT_COLOUR;
    }
    const TerminalSize size = picture.size();
    if (scrolling.count >= 2 && scrolling.top + scrolling.count <= size.rows)
        scroll_if_moved(picture, scrolling, out);
    send_changed_cells(picture, RowSpan{0, size.rows}, out);
}

} // namespace host
