// Headings and legends of the text formats, wrapped to the width of their
// lines; text for the markup formats.
#include <string>
#include <vector>

#include "output/row_writer.hpp"

namespace pe {

// Fills each line greedily: a word joins while the line, one blank and the word fit in width. With
// width 10, "alpha" and "beta" make 5 + 1 + 4 = 10 and share a line; with width 9 they are split.
// A word longer than width stands uncut on a line of its own. No words give an empty string, with
// no line end.
std::string WrapWords(const std::vector<std::string>& words, std::size_t width)
{
    std::string text, line;
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text.append(line).append(1, '\n');
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) text.append(line).append(1, '\n');
    return text;
}

std::string WrapText(std::string_view text, std::size_t width)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t blank = text.find(' ', i);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (end > i) words.emplace_back(text.substr(i, end - i));
        // After the last word end is text.size(), so i passes it and the loop ends.
        i = end + 1;
    }
    return WrapWords(words, width);
}

}  // namespace pe
