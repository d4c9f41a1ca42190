/*
 * Hands out pictures one line at a time, so that a picture can be resized without a full copy of
 * the result. Each source gives either colour numbers into its palette or, when the palette is
 * empty, RGB bytes, and callers tell the two apart by that. A scaler or thumbnail owns the source
 * it wraps and asks it for lines as its own are asked for. It keeps the last one read, so going
 * from the top down is cheapest. rgb_image_of gathers a source into a full RGB picture.
 */
#include "host/snapshot/picture_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace host {

namespace {

// A colour number is one byte, 0 to 255.
constexpr size_t PALETTE_LIMIT = 256;

class PageLines : public PictureLines {
  public:
    // The palette is copied once here, so palette() can return a reference that lasts as long as
    // this object.
    explicit PageLines(const pc::TextPage& page) : picture_(page, pc::PixelFormat::TextColour)
    {
        for (const auto& colour : picture_.colours())
            palette_.push_back(colour);
    }
    unsigned width() const override { return picture_.width(); }
    unsigned height() const override { return picture_.height(); }
    const std::vector<PaletteColour>& palette() const override { return palette_; }
    void line(unsigned y, uint8_t* out) override { picture_.draw_line(y, out); }

  private:
    pc::PagePicture picture_;
    std::vector<PaletteColour> palette_;
};

class ImageLines : public PictureLines {
  public:
    explicit ImageLines(pc::RgbImage image) : image_(std::move(image))
    {
        // Colour numbers in the order the colours first appear; the last
        // colour found is tried first, as art comes in runs.
        std::map<uint32_t, uint8_t> numbers;
        indices_.resize(size_t{image_.width} * image_.height);
        // Keys use 24 bits, so this matches no colour and the first pixel is always looked up.
        uint32_t last = UINT32_MAX;
        uint8_t last_number = 0;
        for (size_t pixel = 0; pixel < indices_.size(); ++pixel) {
            const uint8_t* rgb = &image_.rgb[pixel * 3];
            const uint32_t key = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
            if (key != last) {
                auto found = numbers.find(key);
                if (found == numbers.end()) {
                    // A 257th colour has no number left, so the numbering is given up. Exactly 256
                    // colours still fit. The empty palette then makes line() hand out the RGB
                    // bytes of image_, which is why the image is kept.
                    if (palette_.size() == PALETTE_LIMIT) {
                        palette_.clear();
                        indices_.clear();
                        return;
                    }
                    found = numbers.emplace(key, static_cast<uint8_t>(palette_.size())).first;
                    palette_.push_back({rgb[0], rgb[1], rgb[2]});
                }
                last = key;
                last_number = found->second;
            }
            indices_[pixel] = last_number;
        }
    }
    unsigned width() const override { return image_.width; }
    unsigned height() const override { return image_.height; }
    const std::vector<PaletteColour>& palette() const override { return palette_; }
    void line(unsigned y, uint8_t* out) override
    {
        if (palette_.empty()) {
            std::memcpy(out, &image_.rgb[y * line_bytes()], line_bytes());
        } else {
            std::memcpy(out, &indices_[size_t{y} * image_.width], image_.width);
        }
    }

  private:
    pc::RgbImage image_;
    std::vector<PaletteColour> palette_;
    std::vector<uint8_t> indices_;
};

class ScaledLines : public PictureLines {
  public:
    // Members are initialised in the order they are declared, so source_ must stay ahead of
    // source_line_, whose size is read from it.
    ScaledLines(std::unique_ptr<PictureLines> source, unsigned factor)
        : source_(std::move(source)), factor_(factor), source_line_(source_->line_bytes())
    {
    }
    unsigned width() const override { return source_->width() * factor_; }
    unsigned height() const override { return source_->height() * factor_; }
    const std::vector<PaletteColour>& palette() const override { return source_->palette(); }
    void line(unsigned y, uint8_t* out) override
    {
        const unsigned from = y / factor_;
        if (from != read_) {
            source_->line(from, source_line_.data());
            read_ = from;
        }
        // The palette is passed through unchanged, so a pixel is copied as it is, whether it is a
        // colour number or RGB.
        const unsigned bytes = pixel_bytes();
        const uint8_t* in = source_line_.data();
        for (unsigned x = 0; x < source_->width(); ++x, in += bytes) {
            for (unsigned copy = 0; copy < factor_; ++copy, out += bytes)
                std::memcpy(out, in, bytes);
        }
    }

  private:
    std::unique_ptr<PictureLines> source_;
    unsigned factor_;
    std::vector<uint8_t> source_line_;
    // No line is held yet; the value stands outside the line numbers in use.
    unsigned read_ = UINT32_MAX;
};

// Each thumbnail pixel covers a rectangle of the source, in source pixels
// and fractions of them; its colour is the average over that rectangle,
// each source pixel weighed by how much of it lies inside.
class ThumbnailLines : public PictureLines {
  public:
    // The height keeps the proportions and is at least 1: a 720 by 400 source at width 100 gives
    // 400 * 100 / 720 = 55.6, so 56 lines. The scales are then source pixels per thumbnail pixel,
    // here 7.2 across and about 7.14 down. They read the members before them, so the declaration
    // order matters.
    ThumbnailLines(std::unique_ptr<PictureLines> source, unsigned width)
        : source_(std::move(source)), width_(width),
          height_(std::max(1u, static_cast<unsigned>(std::lround(static_cast<double>(source_->height()) *
                                                                 width / source_->width())))),
          x_scale_(static_cast<double>(source_->width()) / width_),
          y_scale_(static_cast<double>(source_->height()) / height_), source_line_(source_->line_bytes()),
          rgb_line_(size_t{source_->width()} * 3), sums_(size_t{width_} * 3)
    {
    }
    unsigned width() const override { return width_; }
    unsigned height() const override { return height_; }
    // Left empty because averages can be colours the source does not have, so the lines are RGB.
    const std::vector<PaletteColour>& palette() const override { return no_palette_; }
    void line(unsigned y, uint8_t* out) override
    {
        std::fill(sums_.begin(), sums_.end(), 0.0);
        const double top = y * y_scale_;
        // Held to the source's height, so that rounding cannot make the last line ask for a row
        // past the end.
        const double bottom = std::min(static_cast<double>(source_->height()), (y + 1) * y_scale_);
        for (auto row = static_cast<unsigned>(top); row < bottom; ++row) {
            // The part of the row that lies between top and bottom. For y = 1 of 400 lines made
            // into 56, the span is 7.14 to 14.29: row 7 weighs 0.86, rows 8 to 13 weigh 1 each and
            // row 14 weighs 0.29.
            const double weight = std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row));
            if (weight > 0) add_row(rgb_row(row), weight);
        }
        // The weights in one thumbnail pixel add up to this area, so dividing gives the average.
        const double area = x_scale_ * y_scale_;
        for (size_t i = 0; i < sums_.size(); ++i)
            out[i] = static_cast<uint8_t>(std::min(255L, std::lround(sums_[i] / area)));
    }

  private:
    // Returns the row as RGB, looking up colour numbers where the source has a palette. A row on
    // the border of two thumbnail lines is wanted by both, and the second time it comes from the
    // buffer. The pointer holds good until another row is read.
    const uint8_t* rgb_row(unsigned row)
    {
        if (row == read_) return source_->palette().empty() ? source_line_.data() : rgb_line_.data();
        source_->line(row, source_line_.data());
        read_ = row;
        const std::vector<PaletteColour>& palette = source_->palette();
        if (palette.empty()) return source_line_.data();
        for (unsigned x = 0; x < source_->width(); ++x)
            std::memcpy(&rgb_line_[size_t{x} * 3], palette[source_line_[x]].data(), 3);
        return rgb_line_.data();
    }

    // Source pixel x covers [x, x + 1) of the source, which is
    // [x / x_scale, (x + 1) / x_scale) of the thumbnail: within one
    // thumbnail pixel or across the border of two.
    void add_row(const uint8_t* rgb, double weight)
    {
        for (unsigned x = 0; x < source_->width(); ++x, rgb += 3) {
            // With 7.2 source pixels to a thumbnail pixel, x = 7 falls in column 0, whose border
            // is at 7.2: 0.2 of it goes there and 0.8 to column 1. Two columns are enough because
            // the source is wider than the thumbnail, so no source pixel is wider than a column.
            // The min keeps rounding from passing the last column.
            const unsigned first = std::min(width_ - 1, static_cast<unsigned>(x / x_scale_));
            const double border = (first + 1) * x_scale_;
            const double in_first = std::min(1.0, std::max(0.0, border - x));
            add(first, rgb, weight * in_first);
            if (in_first < 1.0 && first + 1 < width_) add(first + 1, rgb, weight * (1.0 - in_first));
        }
    }

    void add(unsigned column, const uint8_t* rgb, double weight)
    {
        double* sum = &sums_[size_t{column} * 3];
        sum[0] += rgb[0] * weight;
        sum[1] += rgb[1] * weight;
        sum[2] += rgb[2] * weight;
    }

    std::unique_ptr<PictureLines> source_;
    unsigned width_;
    unsigned height_;
    double x_scale_;
    double y_scale_;
    std::vector<uint8_t> source_line_;
    std::vector<uint8_t> rgb_line_;
    std::vector<double> sums_;
    unsigned read_ = UINT32_MAX;
    const std::vector<PaletteColour> no_palette_;
};

} // namespace

std::unique_ptr<PictureLines> page_lines(const pc::TextPage& page)
{
    return std::make_unique<PageLines>(page);
}

std::unique_ptr<PictureLines> image_lines(pc::RgbImage image)
{
    return std::make_unique<ImageLines>(std::move(image));
}

std::unique_ptr<PictureLines> scaled_lines(std::unique_ptr<PictureLines> source, unsigned factor)
{
    // A factor of 0 or 1 hands the source back unwrapped, so ScaledLines never divides by 0.
    if (factor <= 1) return source;
    return std::make_unique<ScaledLines>(std::move(source), factor);
}

std::unique_ptr<PictureLines> thumbnail_lines(std::unique_ptr<PictureLines> source, unsigned width)
{
    // Pictures are not enlarged. This also keeps a source of width 0 away from the division in
    // ThumbnailLines.
    if (width == 0 || source->width() <= width) return source;
    return std::make_unique<ThumbnailLines>(std::move(source), width);
}

std::unique_ptr<PictureLines> sized_lines(std::unique_ptr<PictureLines> source, unsigned scale,
                                          unsigned thumbnail_width)
{
    // The thumbnail width wins when both are set, and the scale is then ignored.
    if (thumbnail_width != 0) return thumbnail_lines(std::move(source), thumbnail_width);
    return scaled_lines(std::move(source), scale);
}

pc::RgbImage rgb_image_of(PictureLines& source)
{
    pc::RgbImage image;
    image.width = source.width();
    image.height = source.height();
    image.rgb.resize(size_t{image.width} * image.height * 3);
    std::vector<uint8_t> line(source.line_bytes());
    const std::vector<PaletteColour>& palette = source.palette();
    for (unsigned y = 0; y < image.height; ++y) {
        source.line(y, line.data());
        uint8_t* out = &image.rgb[size_t{y} * image.width * 3];
        // RGB lines are copied whole; colour numbers are replaced by their three palette bytes,
        // pixel by pixel.
        if (palette.empty()) {
            std::memcpy(out, line.data(), line.size());
        } else {
            for (unsigned x = 0; x < image.width; ++x)
                std::memcpy(out + size_t{x} * 3, palette[line[x]].data(), 3);
        }
    }
    return image;
}

} // namespace host
