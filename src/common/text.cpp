/*
 * Turns raw strings and numbers into text that can be placed in JSON, markup and tables. The JSON
 * escaper and the whole-text UTF-8 check both step through their input by the sequence length that
 * one decoder reports, so they agree on what is well formed. Body titles and short month names are
 * built from the longer names. Nothing here keeps state between calls; the month table is
 * constant.
 */
#include "common/text.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "common/event_names.hpp"

namespace pe {

namespace {

constexpr std::array<std::string_view, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::string JsonText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(u));
            out += escape;
        } else if (const std::size_t n = Utf8Length(text, i); n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else if (n == 1) {
            out += c;
        } else {
            // Only one byte is consumed, so decoding resumes at the very next one: a text ending
            // in E2 82 gives two replacements.
            out += "\\ufffd";
        }
        ++i;
    }
    return out;
}

std::string JsonString(std::string_view text) { return '"' + JsonText(text) + '"'; }

std::string MarkupText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // One pass over the source, so the ampersand of an entity just written is not escaped
        // again.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    // Reading past the end yields 0, which lies outside every continuation range, so a cut
    // sequence fails the checks below without a length test of its own.
    const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    if (i >= text.size()) return 0;
    const unsigned lead = at(i);
    if (lead < 0x80) return 1;
    std::size_t n;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte's range depends on the lead; later bytes take the full 80 to BF.
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string CoordinateText(double degrees, Axis axis, DegreeStyle style)
{
    // The letter carries the sign and the number is printed without it: latitude -33.8688 gives
    // 33.8688S. Zero, negative zero included, takes N or E.
    const bool negative = degrees < 0;
    const char letter = axis == Axis::Latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    const char* between = "";
    switch (style) {
    case DegreeStyle::Typed: break;
    case DegreeStyle::Spaced: between = " "; break;
    case DegreeStyle::Marked: between = "\u00b0 "; break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.4f%s%c", std::fabs(degrees), between, letter);
    return text;
}

// Month 0 wraps to a huge index, so at() throws std::out_of_range for it as it does for 13.
std::string_view MonthName(int month) { return MonthNames.at(static_cast<std::size_t>(month - 1)); }

std::string_view ShortMonthName(int month) { return MonthName(month).substr(0, 3); }

std::string BodyTitle(Body body) { return Capitalised(BodyName(body)); }

std::string Capitalised(std::string_view text)
{
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace pe
