// Arbitrary text as an issue folder's manifest: it must never crash; every
// error is one line safe to print; every file it lets through, the menu's
// too, is a name of a file in the folder itself; every page height is one
// the item table can hold.
#include "host/issue/manifest.h"
#include "host/issue/message_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const host::issue::ParsedManifest parsed = host::issue::parse_manifest(text, "issue.manifest");
    for (const std::string& error : parsed.errors) {
        if (!host::issue::is_message_text(error)) __builtin_trap();
        if (error.find('\n') != std::string::npos) __builtin_trap();
    }
    const host::issue::Manifest& manifest = parsed.manifest;
    if (!manifest.menu_file.empty() && !host::issue::names_a_file_in_the_folder(manifest.menu_file))
        __builtin_trap();
    for (const host::issue::ManifestEntry& entry : manifest.entries) {
        if (!host::issue::names_a_file_in_the_folder(entry.file)) __builtin_trap();
        if (entry.rows < 0 || entry.rows > 255) __builtin_trap();
    }
    return 0;
}
