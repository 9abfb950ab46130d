# Writes OUTPUT, a C++ source holding the bitmaps FILES (named bitmapNNN.bmp,
# separated by |)
# as byte arrays without their 14-byte file header, and the lookup by id.
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(table "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME_WE)
  string(REGEX REPLACE "^bitmap" "" id ${name})
  file(READ ${file} hex OFFSET 14 HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const std::uint8_t bitmap${id}[] = {${bytes}};\n")
  string(APPEND table "    {${id}, bitmap${id}, sizeof bitmap${id}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Generated from plugin/resources/*.bmp by embed_bitmaps.cmake.
#include \"plugin/resources/bitmap_resources.h\"

namespace corvane {

namespace {
${arrays}
struct Entry {
    int id;
    const std::uint8_t* data;
    std::size_t size;
};
const Entry entries[] = {
${table}};
}  // namespace

bool corvaneBitmapResource(int id, const std::uint8_t** data, std::size_t* size) {
    for (const Entry& e : entries)
        if (e.id == id) {
            *data = e.data;
            *size = e.size;
            return true;
        }
    return false;
}

}  // namespace corvane
")
