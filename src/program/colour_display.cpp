// Whether the display is a colour one, asked of the BIOS alone: on a
// monochrome adapter the colour ports, 3DAh among them, read FFh.
#include "program/screen.h"

namespace cellview {

bool colour_display_present()
{
    const uint8_t mode = bios_get_video_mode().mode & VIDEO_MODE_NUMBER_BITS;
    if (mode == VIDEO_MODE_MONOCHROME_TEXT_80) return false;
    return (bios_data_read(BDA_EQUIPMENT_LIST) & EQUIPMENT_DISPLAY_BITS) != EQUIPMENT_DISPLAY_MONOCHROME;
}

} // namespace cellview
