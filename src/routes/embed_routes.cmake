# Writes OUTPUT, a C++ source that holds ROUTE_DIR/<name>.gpx for each name of ROUTE_NAMES
# (comma-separated) as character data, in that order. Run with cmake -P at build time.
string(REPLACE "," ";" names "${ROUTE_NAMES}")

string(REPEAT "[0-9a-f]" 32 line_of_hex)  # 16 bytes to a line of the output
set(arrays "")
set(name_list "")
set(text_list "")
set(index 0)
foreach(name IN LISTS names)
  file(READ "${ROUTE_DIR}/${name}.gpx" hex HEX)
  # Character literals rather than one string literal: compilers need not take strings this long.
  string(REGEX REPLACE "(${line_of_hex})" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kRoute${index}[] = {\n    ${bytes}'\\0'};\n\n")
  string(APPEND name_list "    \"${name}\",\n")
  string(APPEND text_list "    {kRoute${index}, sizeof(kRoute${index}) - 1},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated at build time by embed_routes.cmake from ${ROUTE_DIR}; edit the GPX files instead.
#include \"routes/embedded_routes.h\"

namespace sitewalk::internal {
namespace {

${arrays}}  // namespace

const std::string_view kEmbeddedRouteNames[] = {
${name_list}};
const std::string_view kEmbeddedRouteTexts[] = {
${text_list}};
const std::size_t kEmbeddedRouteCount = ${index};

}  // namespace sitewalk::internal
")
file(WRITE "${OUTPUT}" "${content}")
