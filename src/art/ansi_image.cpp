/*
 * Plays the art part of a file into an image and gathers its faults into one list: those of the
 * SAUCE record, then the interpreter's, then for a menu those of the bars. The list is shortened
 * only once it is complete, so the closing count covers every source.
 */
#include "art/ansi_image.h"

#include "art/ansi.h"
#include "art/sauce.h"

#include <string>
#include <utility>

namespace cellview::ansi {

namespace {

// Keeps the first FAULTS_SHOWN_PER_FILE faults and says how many more there were.
void limit_faults(std::vector<Diagnostic>& faults, size_t not_kept = 0)
{
    // With 100 faults kept and 5 not kept, 20 stay and the added line says 85, making 21 entries.
    // At exactly 20 in all nothing is added.
    if (faults.size() + not_kept <= FAULTS_SHOWN_PER_FILE) return;
    const size_t hidden = faults.size() + not_kept - FAULTS_SHOWN_PER_FILE;
    faults.resize(FAULTS_SHOWN_PER_FILE);
    faults.push_back({0, 0, std::to_string(hidden) + " more faults not shown"});
}

// The faults the interpreter did not keep are counted in `not_kept`.
ImageResult convert_unlimited(const std::vector<uint8_t>& file, const AnsiOptions& options, size_t& not_kept)
{
    const ArtExtent extent = locate_art(file);
    AnsiOutput output = play_ansi(file, extent.length, options);
    ImageResult result{std::move(output.image), {}};
    // SAUCE faults go in first, so they are the last to be lost when the list is cut.
    if (extent.sauce) result.faults = check_sauce(*extent.sauce);
    result.faults.insert(result.faults.end(), output.faults.begin(), output.faults.end());
    not_kept = output.faults_not_kept;
    return result;
}

AnsiOptions fixed_height(int rows)
{
    AnsiOptions options;
    options.rows = rows;
    return options;
}

} // namespace

ImageResult convert_ansi_image(const std::vector<uint8_t>& file, int rows)
{
    return convert_ansi_image(file, fixed_height(rows));
}

ImageResult convert_ansi_image(const std::vector<uint8_t>& file, const AnsiOptions& options)
{
    size_t not_kept = 0;
    ImageResult result = convert_unlimited(file, options, not_kept);
    limit_faults(result.faults, not_kept);
    return result;
}

ImageResult convert_ansi_menu(const std::vector<uint8_t>& file, int rows, const std::vector<MenuBar>& bars)
{
    size_t not_kept = 0;
    ImageResult result = convert_unlimited(file, fixed_height(rows), not_kept);
    // Checks the finished image, so it has to follow the conversion. Being appended last, these
    // faults are the first to be hidden in a file with many others.
    const std::vector<Diagnostic> menu_faults = check_menu_image(result.image, bars);
    result.faults.insert(result.faults.end(), menu_faults.begin(), menu_faults.end());
    limit_faults(result.faults, not_kept);
    return result;
}

} // namespace cellview::ansi
