// Names folded for comparison: case, accents and punctuation set aside.
#include <glib.h>

#include <algorithm>
#include <memory>

#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

struct GFree {
    void operator()(gchar* p) const { g_free(p); }
};
using GString = std::unique_ptr<gchar, GFree>;

// Letters that the canonical decompositions leave whole: their plain
// spelling, as a person without the letter on the keyboard types it.
struct Spelling {
    gunichar letter;
    const char* plain;
};
constexpr Spelling PlainSpellings[] = {
    {0x00F8, "o"},  {0x0142, "l"},  {0x0111, "d"},  {0x00F0, "d"},  {0x0127, "h"},
    {0x0131, "i"},  {0x00E6, "ae"}, {0x0153, "oe"}, {0x00FE, "th"}, {0x0167, "t"},
    {0x01DD, "e"},  {0x0259, "e"},  {0x014B, "n"},  {0x0180, "b"},  {0x0268, "i"},
};

bool IsApostrophe(gunichar c)
{
    return c == '\'' || c == '`' || c == 0x2018 || c == 0x2019 || c == 0x02BC || c == 0x02BB ||
           c == 0x00B4;
}

}  // namespace

std::string FoldName(std::string_view text)
{
    // Most names are plain ASCII: folded here, byte by byte, as the general
    // path below would fold them, without its three copies.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out;
        bool space = false;
        for (const char c : text) {
            if (IsApostrophe(static_cast<unsigned char>(c))) continue;
            if (!g_ascii_isalnum(c)) {
                space = !out.empty();
                continue;
            }
            if (space) out += ' ';
            space = false;
            out += g_ascii_tolower(c);
        }
        return out;
    }
    const GString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    const GString folded(g_utf8_casefold(valid.get(), -1));
    // Compatibility decomposition: accents come apart from their letters,
    // ligatures and full-width forms become plain letters.
    const GString split(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_NFKD));
    std::string out;
    bool space = false;
    for (const gchar* p = split.get(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        const GUnicodeType type = g_unichar_type(c);
        if (type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
            type == G_UNICODE_ENCLOSING_MARK || IsApostrophe(c))
            continue;
        if (!g_unichar_isalnum(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        const char* plain = nullptr;
        for (const Spelling& s : PlainSpellings)
            if (s.letter == c) plain = s.plain;
        if (plain) {
            out += plain;
        } else {
            char bytes[6];
            out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
        }
    }
    return out;
}

}  // namespace pe
