#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/run_time_error.hpp"
#include "cli/numbers.hpp"

namespace pe {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips a run of digits from i; returns how many there were.
std::size_t Digits(std::string_view word, std::size_t& i)
{
    const std::size_t start = i;
    while (i < word.size() && IsDigit(word[i])) ++i;
    return i - start;
}

void SkipSign(std::string_view word, std::size_t& i)
{
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
}

}  // namespace

bool IsIntegerText(std::string_view word)
{
    std::size_t i = 0;
    SkipSign(word, i);
    return Digits(word, i) > 0 && i == word.size();
}

bool IsRealText(std::string_view word)
{
    std::size_t i = 0;
    SkipSign(word, i);
    std::size_t mantissaDigits = Digits(word, i);
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissaDigits += Digits(word, i);
    }
    if (mantissaDigits == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        SkipSign(word, i);
        if (Digits(word, i) == 0) return false;
    }
    return i == word.size();
}

Int16 ParseInteger(std::string_view word)
{
    if (!IsIntegerText(word)) throw RunTimeError(InvalidNumericFormat);
    // Accumulate with a bound, so that no length of digits can overflow.
    std::size_t i = 0;
    const bool negative = word[0] == '-';
    SkipSign(word, i);
    long value = 0;
    for (; i < word.size(); ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > 32768) throw RunTimeError(InvalidNumericFormat);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<Int16>::max()) throw RunTimeError(InvalidNumericFormat);
    return static_cast<Int16>(value);
}

Real48 ParseReal(std::string_view word)
{
    if (!IsRealText(word)) throw RunTimeError(InvalidNumericFormat);
    // The checked text is decimal only, so strtold reads exactly it (no hex,
    // no inf or nan); out of range it gives an infinity, which overflows.
    const std::string text(word);
    return Real48(std::strtold(text.c_str(), nullptr));
}

}  // namespace pe
