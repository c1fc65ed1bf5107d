# The layers of the program, one static library each. A library's include root holds only its
# own folder (a symbolic link in the build tree), so a header of a layer it does not link is not
# found and a wrong include fails to compile. The repository root is on no include path.
# The order and what each layer may use: docs/layers.md.

set(HONKAROO_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layer_roots)

# honkaroo_include_root(<name> <spelling> <folder>): a root under the build tree in which
# `#include "<spelling>/..."` finds <folder>/...; its path is returned in HONKAROO_ROOT.
function(honkaroo_include_root name spelling folder)
    set(root ${HONKAROO_LAYER_ROOTS}/${name})
    get_filename_component(parent ${root}/${spelling} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${folder} ${root}/${spelling} SYMBOLIC)
    set(HONKAROO_ROOT ${root} PARENT_SCOPE)
endfunction()

# honkaroo_layer(<target> <folder> <spelling> [USES <targets>...] [PRIVATE <targets>...])
# A static library of every .cpp under <folder>, included as "<spelling>/...". USES names the
# layers (and libraries) its headers and sources include; PRIVATE those only its sources use.
function(honkaroo_layer target folder spelling)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "USES;PRIVATE")
    honkaroo_include_root(${target} ${spelling} ${CMAKE_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${HONKAROO_ROOT})
    target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE honkaroo_warnings ${arg_PRIVATE})
endfunction()
