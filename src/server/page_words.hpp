// The page's words for a refusal: the command line's message told by the
// form's labels, with the value typed and plain numbers, so that a person
// at the page never meets an option they cannot type there.
#pragma once

#include <string>
#include <string_view>

#include "server/query_request.hpp"

namespace pe {

// FieldLabel
//
// Given:
//   parameter   a query parameter's name ("days", "lat", "planet")
// Returned:
//   the form's name for it ("Number of dates", "Latitude", "Bodies"); the
//   parameter itself where the form has no such field
std::string FieldLabel(std::string_view parameter);

// PlainNumbers
//
// Given:
//   text   any text
// Returned:
//   the text with every run of five or more digits grouped by thousands
//   ("23936779" "23,936,779"); shorter numbers (years, 9000) as they are
std::string PlainNumbers(const std::string& text);

// PageMessage
//
// Given:
//   bad      a refusal of the query: the command line's message and the
//            parameter it is about
//   params   the fields as submitted, for the value typed
// Returned:
//   the message in the page's words: "Latitude: expected degrees from -90
//   to 90, ..., got '95N'"
//
// Notes:
//  1. The message's leading option ("--lat: ") becomes the field's label;
//     every other option it names becomes its field's label, and the
//     methods and bodies their names ("--method accurate": "the accurate
//     method"); pointers to the command line's help and --find-place are
//     left out or told as the page's own.
//  2. A message that does not show the value typed gets it: ", got 'a7'".
std::string PageMessage(const BadParameter& bad, const QueryParams& params);

// PageWords
//
// Given:
//   text   a message or a note of the command line
// Returned:
//   the text with the options named as the form's fields and the numbers
//   plain, as PageMessage's note 1 (without a leading label)
std::string PageWords(const std::string& text);

// DaysRefusal
//
// Given:
//   typed   the "Number of dates" field as typed (not empty)
// Returned:
//   the page's refusal of it ("Number of dates: 'a7' is not a whole number;
//   1 to 36,600"), or empty when it is a whole number the page takes
//
// Notes:
//  1. The page's bound is the service's cap of dates x columns
//     (MaxQueryCells), the most dates of one column; the command line's
//     own is the calendar's.
std::string DaysRefusal(const std::string& typed);

}  // namespace pe
