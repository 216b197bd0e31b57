# The DOS companion of the product (zone-fix.com): C++ built by GNU g++ for
# 16-bit real mode, freestanding, linked at offset 0x100 into flat .COM images. They need a
# 386 or later. On an x86 host the host's own g++ and ld do it; elsewhere Debian's i686 cross
# compiler (g++-i686-linux-gnu).
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64|i[3-6]86)$")
    find_program(TLV_DOS_CXX NAMES g++)
    find_program(TLV_DOS_LD NAMES ld.bfd ld)
    find_program(TLV_DOS_OBJCOPY NAMES objcopy)
else()
    find_program(TLV_DOS_CXX NAMES i686-linux-gnu-g++)
    find_program(TLV_DOS_LD NAMES i686-linux-gnu-ld.bfd i686-linux-gnu-ld)
    find_program(TLV_DOS_OBJCOPY NAMES i686-linux-gnu-objcopy)
endif()
if(NOT TLV_DOS_CXX OR NOT TLV_DOS_LD OR NOT TLV_DOS_OBJCOPY)
    message(FATAL_ERROR "Cannot make ZONE-FIX: no GNU g++ and ld for 16-bit x86 (install g++-i686-linux-gnu)")
endif()
execute_process(COMMAND ${TLV_DOS_CXX} -m16 -print-file-name=include
                OUTPUT_VARIABLE TLV_DOS_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)

# Only the compiler's own headers (stdint.h, stddef.h): a library header in DOS code, or in
# the calendar core it shares with tlv, fails the build.
set(TLV_DOS_FLAGS
    -std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic
    -fno-asynchronous-unwind-tables -fno-stack-protector -fno-threadsafe-statics
    # No memset or memcpy calls made out of loops (the runtime's own loops among them).
    -fno-tree-loop-distribute-patterns
    # Each function in a section of its own, so that the link keeps only what is called.
    -ffunction-sections -fdata-sections
    -nostdinc -isystem ${TLV_DOS_GCC_INCLUDE} -I${CMAKE_SOURCE_DIR}/src
    -Wall -Wextra -Wshadow -Werror)
set(TLV_DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/src/dos/com.ld)

# tlv_dos_compile_command(<source> <flag>...): the source's entry in the DOS programs' compile
# database, build/dos/compile_commands.json (written at the end of the configuration), which
# clang-tidy reads for the sources that no host build compiles (tools/tidy.sh). Its compiler is
# clang, so GCC's own flags stay out; warnings are clang-tidy's to report, not errors; and
# -fno-threadsafe-statics, which changes no meaning there, stays out too, as it makes clang-tidy
# 14 take every constant of a header for a dynamically initialized one.
function(tlv_dos_compile_command source)
    if(NOT source MATCHES "\\.cpp$")
        return()
    endif()
    set(arguments "\"clang++\"")
    foreach(flag ${ARGN})
        if(NOT flag MATCHES
           "^(-fno-tree-loop-distribute-patterns|-Wno-restrict|-Werror|-fno-threadsafe-statics)$")
            string(APPEND arguments ", \"${flag}\"")
        endif()
    endforeach()
    string(APPEND arguments ", \"-c\", \"${source}\"")
    set_property(GLOBAL APPEND PROPERTY TLV_DOS_COMPILE_COMMANDS
                 "{\"directory\": \"${CMAKE_BINARY_DIR}\", \"file\": \"${source}\", \"arguments\": [${arguments}]}")
endfunction()

# tlv_dos_program(<output .com> <source>... [FLAGS <flag>...]): compiles each source for DOS,
# with the program's own flags after the common ones, and links them.
function(tlv_dos_program output)
    cmake_parse_arguments(PARSE_ARGV 1 DOS "" "" "FLAGS")
    get_filename_component(name ${output} NAME_WE)
    set(objects)
    foreach(source ${DOS_UNPARSED_ARGUMENTS})
        get_filename_component(stem ${source} NAME_WE)
        get_filename_component(dir ${source} DIRECTORY)
        get_filename_component(dir ${dir} NAME)
        set(object ${CMAKE_BINARY_DIR}/dos/${name}/${dir}_${stem}.o)
        add_custom_command(
            OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos/${name}
            COMMAND ${TLV_DOS_CXX} ${TLV_DOS_FLAGS} ${DOS_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            COMMENT "Compiling ${dir}/${stem} for DOS"
            VERBATIM)
        tlv_dos_compile_command(${source} ${TLV_DOS_FLAGS} ${DOS_FLAGS})
        list(APPEND objects ${object})
    endforeach()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${TLV_DOS_LD} -m elf_i386 -T ${TLV_DOS_LINKER_SCRIPT} --build-id=none
                --gc-sections -z noexecstack --no-warn-rwx-segments -o ${output}.elf ${objects}
        COMMAND ${TLV_DOS_OBJCOPY} -O binary ${output}.elf ${output}
        DEPENDS ${objects} ${TLV_DOS_LINKER_SCRIPT}
        COMMENT "Linking ${name}.com for DOS"
        VERBATIM)
endfunction()

set(TLV_DOS_CALENDAR ${CMAKE_SOURCE_DIR}/src/calendar/days.cpp
                     ${CMAKE_SOURCE_DIR}/src/calendar/rule_moments.cpp)
set(TLV_DOS_RUNTIME ${CMAKE_SOURCE_DIR}/src/dos/start.S ${CMAKE_SOURCE_DIR}/src/dos/runtime.cpp)
set(TLV_ZONE_FIX ${CMAKE_BINARY_DIR}/dos/zone-fix.com)
tlv_dos_program(${TLV_ZONE_FIX} ${TLV_DOS_RUNTIME} ${TLV_DOS_CALENDAR}
    ${CMAKE_SOURCE_DIR}/src/dos/decision.cpp ${CMAKE_SOURCE_DIR}/src/dos/options.cpp
    ${CMAKE_SOURCE_DIR}/src/dos/rule_record.cpp ${CMAKE_SOURCE_DIR}/src/dos/text_line.cpp
    ${CMAKE_SOURCE_DIR}/src/dos/zone_fix.cpp ${CMAKE_SOURCE_DIR}/src/dos/dos_machine.cpp
    # At most 10 KB: the smallest code, and arguments in registers (every function ZONE-FIX
    # calls is its own, the runtime's included, and 16-bit code that pushes 32-bit arguments
    # is large).
    FLAGS -Oz -mregparm=3)
add_custom_target(dos_programs ALL DEPENDS ${TLV_ZONE_FIX})
