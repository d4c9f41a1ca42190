// The whole page of each art file as one picture, as the viewer shows the
// file (its font, its colours, iCE or blink), every row at once: one
// picture for one file, or a folder of pictures, one a file, named after
// the files, as an archive renders its art for the web. An issue folder's
// files are those its manifest lists, each shown as the manifest says.
#pragma once

#include "art/art_view.h"
#include "host/snapshot/options.h"
#include "pc/page_picture.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace host {

// The page of converted art as the viewer shows it: as wide and as tall as
// the art; in the font and palette it brings or the ROM font its SAUCE
// names, else in the ROM font of 80x50 text for art drawn for it that fits
// there, or of 80x25, and the default palette; 8-dot where SAUCE asks. What
// cannot be shown as the file asks goes to `warnings`, named `name`.
pc::TextPage page_of_art(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                         const std::string& name, std::vector<std::string>& warnings);

// Writes the pictures `options` ask for, saying what went wrong on
// `messages` under the command's name `name`; returns the command's exit
// status (0 written, 1 a picture could not be written, 2 nothing to draw).
int write_whole_pages(const SnapshotOptions& options, const std::string& name, std::ostream& messages);

} // namespace host
