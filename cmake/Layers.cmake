# The layers' libraries. Each layer is a static library that links, PRIVATE, the lower layers it
# calls; a program links the layers it calls itself. A static link alone would not stop a call
# up the layers: the program links the upper layer anyway, and the linker takes whatever it has
# already loaded. So each layer also has a check, a program of nothing but that layer's objects,
# all of them, over the layers it names: a call to a layer above it or beside it, or to one it
# does not name, is an undefined reference there, and the build stops. (Which headers a folder
# may include is for tools/check_layers.sh: one include root, src/, cannot tell.) The checks'
# whole-archive links are CMake 3.24's $<LINK_LIBRARY:WHOLE_ARCHIVE,...>.

# tlv_layer_sources(<variable> <folder>...): the .cpp files of the folders of src/, each folder
# on its own (the platform's backends, src/platform/posix and src/platform/dos, are not
# src/platform's).
function(tlv_layer_sources variable)
    set(sources)
    foreach(folder ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# tlv_layer(<library> SOURCES <source>... [BELOW <library>...] [EXCLUDE_FROM_ALL]): a layer's
# library over the layers BELOW it, and its check <library>_link_check (built with the library,
# unless EXCLUDE_FROM_ALL).
function(tlv_layer library)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "EXCLUDE_FROM_ALL" "" "SOURCES;BELOW")
    set(exclude)
    if(LAYER_EXCLUDE_FROM_ALL)
        set(exclude EXCLUDE_FROM_ALL)
    endif()
    add_library(${library} STATIC ${exclude} ${LAYER_SOURCES})
    target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${library} PRIVATE tlv_build_flags ${LAYER_BELOW})
    add_executable(${library}_link_check ${exclude} ${CMAKE_SOURCE_DIR}/tools/layer_link_check.cpp)
    target_link_libraries(${library}_link_check PRIVATE tlv_build_flags
                          "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_link_check PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_checks)
endfunction()
