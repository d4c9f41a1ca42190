/*
 * Gathering and judging are kept apart: read_terminal_environment collects the variables, the
 * locale's character set and the terminfo answer into a plain struct, and judge_terminal decides
 * from that struct alone. Its checks run in order and the first refusal returns at once, leaving
 * the colour depth at its default.
 */
#include "host/terminal/capabilities.h"

#include "host/terminal/terminfo.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace host {

namespace {

constexpr char TRY_WINDOW[] = "run 'cellview --window' for a window instead";

bool is_utf8(std::string codeset)
{
    // Only a to z are folded, without asking the locale, so "utf8" and "Utf-8" both match below.
    for (char& c : codeset)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return codeset == "UTF-8" || codeset == "UTF8";
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

} // namespace

TerminalCapabilities judge_terminal(const TerminalEnvironment& environment)
{
    TerminalCapabilities capabilities;
    const std::string term = environment.term.value_or("");
    if (term.empty()) {
        capabilities.refusal = std::string("TERM is not set, so the terminal may not place the cursor; ") +
                               "set it to the terminal's name, or " + TRY_WINDOW;
        return capabilities;
    }
    // An empty optional does not equal false, so a terminal with no terminfo answer passes here.
    if (term == "dumb" || environment.cursor_addressing == false) {
        capabilities.refusal = "this terminal (TERM=" + term +
                               ") cannot place the cursor, which the viewer needs; " + TRY_WINDOW;
        return capabilities;
    }
    // This case alone does not return: the viewer runs, and the colours are still chosen below.
    if (!is_utf8(environment.codeset) && !environment.locale_set) {
        capabilities.notice = "no locale set, so UTF-8 was sent; to set one: export LANG=C.UTF-8";
    } else if (!is_utf8(environment.codeset)) {
        capabilities.refusal = "the locale's character set is " + environment.codeset +
                               ", not UTF-8, and the art's characters need UTF-8; start it with "
                               "LC_ALL=C.UTF-8 in a terminal that shows UTF-8, or " +
                               TRY_WINDOW;
        return capabilities;
    }
    const std::string colorterm = environment.colorterm.value_or("");
    capabilities.colours =
        colorterm == "truecolor" || colorterm == "24bit" ? ColourDepth::TrueColour : ColourDepth::Palette256;
    return capabilities;
}

TerminalEnvironment read_terminal_environment()
{
    TerminalEnvironment environment;
    environment.term = variable("TERM");
    environment.colorterm = variable("COLORTERM");
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because a later setlocale call may overwrite the string that the query returned.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_CTYPE, "");
    environment.codeset = nl_langinfo(CODESET);
    environment.locale_set = false;
    // A variable set to an empty string counts as not set, so LANG="" alone leaves this false.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        environment.locale_set = environment.locale_set || !variable(name).value_or("").empty();
    // The codeset is already copied, so the process gets its earlier LC_CTYPE back.
    std::setlocale(LC_CTYPE, saved.c_str());
    if (environment.term && !environment.term->empty())
        environment.cursor_addressing = terminfo_can_address_cursor(*environment.term, terminfo_folders());
    return environment;
}

} // namespace host
