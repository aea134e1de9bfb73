// The query of a request's target, parsed as a form sends it.
#pragma once

#include <string>
#include <string_view>

#include "server/query_request.hpp"

namespace pe {

// ParseQuery
//
// Given:
//   query   the text after the target's '?', as sent
// Returned:
//   its parameters in the order given, every pair kept (a repeated one
//   too)
//
// Notes:
//  1. The rules of application/x-www-form-urlencoded: the pairs are split
//     at '&', each at its first '=' (a pair without one is a name with an
//     empty value; an empty pair is none); '+' is a space and %XX the byte
//     XX, after the split, so an escaped '&' or '=' is text. A '%' without
//     two hexadecimal digits after it stays as it is.
QueryParams ParseQuery(std::string_view query);

// PercentDecoded
//
// The text with each %XX replaced by its byte ('+' is left alone: it is a
// space in a query only); a '%' without two hexadecimal digits stays.
std::string PercentDecoded(std::string_view text);

}  // namespace pe
