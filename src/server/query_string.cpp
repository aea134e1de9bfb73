/*
 * Turns the raw text after a target's '?' into a multimap of names and values. ParseQuery cuts at
 * '&' and '=' first and hands the two halves to Decoded, which undoes the escapes; PercentDecoded
 * shares that loop but leaves '+' alone.
 */
#include "server/query_string.hpp"

namespace pe {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decoded(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text, so "%4" at the end stays as it is; "%26" gives 2 *
        // 16 + 6 = 38, the byte '&'.
        const int high = c == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

}  // namespace

std::string PercentDecoded(std::string_view text) { return Decoded(text, false); }

QueryParams ParseQuery(std::string_view query)
{
    QueryParams params;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Shortened before the empty-pair test, or the continue would loop for ever on "&&".
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        params.emplace(Decoded(name, true), Decoded(value, true));
    }
    return params;
}

}  // namespace pe
