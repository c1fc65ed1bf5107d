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
    set_property(GLOBAL APPEND PROPERTY HONKAROO_LAYER_FOLDERS ${CMAKE_SOURCE_DIR}/${folder})
endfunction()

# honkaroo_check_layers_cover(<folder>...): stops the configure when a source or header under
# the folders belongs to no layer, which would otherwise leave it out of the build unnoticed
# (a new subsystem folder needs its own honkaroo_layer line).
function(honkaroo_check_layers_cover)
    get_property(layer_folders GLOBAL PROPERTY HONKAROO_LAYER_FOLDERS)
    foreach(folder ${ARGN})
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
             ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        foreach(file ${files})
            set(covered FALSE)
            foreach(layer_folder ${layer_folders})
                string(FIND "${file}" "${layer_folder}/" at)
                if(at EQUAL 0)
                    set(covered TRUE)
                    break()
                endif()
            endforeach()
            if(NOT covered)
                file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
                message(FATAL_ERROR "${name} belongs to no layer: give its folder a honkaroo_layer line "
                                    "in CMakeLists.txt (see docs/layers.md)")
            endif()
        endforeach()
    endforeach()
endfunction()
