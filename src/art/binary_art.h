// What the readers of binary formats share: numbers in either byte order,
// and a cell image at the art's width within the bounds every viewed image
// keeps. The bytes of such art before its SAUCE record are
// binary_text_length's (binary_text.h).
#pragma once

#include "art/ansi.h"
#include "art/binary_text.h"
#include "art/cell_image.h"
#include "art/diagnostic.h"
#include "art/sauce.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

inline uint16_t little_endian16_at(const std::vector<uint8_t>& file, size_t at)
{
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

inline uint32_t big_endian32_at(const std::vector<uint8_t>& file, size_t at)
{
    return static_cast<uint32_t>(file[at]) << 24 | static_cast<uint32_t>(file[at + 1]) << 16 |
           static_cast<uint32_t>(file[at + 2]) << 8 | file[at + 3];
}

// Cells written one after another, `width` to a row, into an image as
// wide as the art (at most WIDEST_ART_COLUMNS) and as tall (at most
// TALLEST_VIEWED_ROWS); what falls outside is counted, not kept.
class CellStream {
  public:
    CellStream(long width, long rows)
        : width_(std::max(1L, width)),
          kept_columns_(static_cast<int>(std::min<long>(width_, WIDEST_ART_COLUMNS))),
          kept_rows_(static_cast<int>(std::clamp<long>(rows, 1, TALLEST_VIEWED_ROWS))),
          image_(kept_rows_, kept_columns_)
    {
    }

    void put(uint16_t cell)
    {
        const long row = static_cast<long>(written_ / static_cast<unsigned long>(width_));
        const long column = static_cast<long>(written_ % static_cast<unsigned long>(width_));
        if (row < kept_rows_ && column < kept_columns_)
            image_.set(static_cast<int>(row), static_cast<int>(column), cell);
        ++written_;
    }
    bool full(long rows) const
    {
        return written_ >= static_cast<unsigned long>(width_) *
                               static_cast<unsigned long>(std::min<long>(rows, kept_rows_));
    }
    unsigned long written() const { return written_; }

    // The image, and warnings for what was cut from it.
    CellImage take(long rows, std::vector<Diagnostic>& warnings)
    {
        if (width_ > kept_columns_)
            warnings.push_back({0, 0,
                                "the art is " + std::to_string(width_) +
                                    " columns wide; it is cut at column " + std::to_string(kept_columns_)});
        if (rows > kept_rows_)
            warnings.push_back(
                {0, 0, "the art goes on below row " + std::to_string(kept_rows_) + ", where it is cut"});
        return std::move(image_);
    }

  private:
    long width_;
    int kept_columns_;
    int kept_rows_;
    CellImage image_;
    unsigned long written_ = 0;
};

} // namespace cellview::ansi
