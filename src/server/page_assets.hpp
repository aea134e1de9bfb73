// The page's style and script, the files src/server/page/style.css and
// src/server/page/script.js embedded at build time (tools/embed_text.cmake):
// the page needs no other resource.
#pragma once

#include <string_view>

namespace pe {

extern const std::string_view PageStyle;
extern const std::string_view PageScript;

}  // namespace pe
