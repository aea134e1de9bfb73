# Writes a C++ source that holds text files as string constants, so that the
# page's style and script are edited as the files they are and still served
# from inside the program. Run at build time:
#   cmake -DOUTPUT=out.cpp -DHEADER=server/page_assets.hpp
#         -DNAMES=PageStyle,PageScript -DFILES=a.css,b.js -P embed_text.cmake
# Each file becomes `const std::string_view NAME` in namespace pe. A file that
# holds the raw string's closing delimiter is refused, not cut short.
set(delimiter "pe_embed")
string(REPLACE "," ";" NAMES "${NAMES}")
string(REPLACE "," ";" FILES "${FILES}")
list(LENGTH NAMES count)
list(LENGTH FILES file_count)
if(NOT count EQUAL file_count)
  message(FATAL_ERROR "embed_text: ${count} names for ${file_count} files")
endif()
set(text "// Made at build time by tools/embed_text.cmake: edit the files it names.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace pe {\n\n")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET NAMES ${i} name)
  list(GET FILES ${i} file)
  file(READ "${file}" content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "embed_text: ${file} holds the delimiter )${delimiter}\"")
  endif()
  get_filename_component(base "${file}" NAME)
  string(APPEND text "// ${base}\nconst std::string_view ${name} = R\"${delimiter}(${content})${delimiter}\";\n\n")
endforeach()
string(APPEND text "}  // namespace pe\n")
# Written only when it changed, so that an unchanged page rebuilds nothing.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
