# TLV.EXE, the menu program for DOS: the portable layers built by g++ -m32 (32-bit headers
# from g++-multilib) into a 32-bit protected-mode program with a 16-bit start of its own
# (src/dos32), linked by ld into an MZ executable. No C or C++ library is linked, nor libgcc
# (its i386 objects begin with ENDBR32, which a 386 does not know): the start brings what the
# code needs of them.
file(WRITE ${CMAKE_BINARY_DIR}/dos32_probe.cpp "#include <string>\n")
execute_process(COMMAND ${TLV_DOS_CXX} -m32 -fsyntax-only ${CMAKE_BINARY_DIR}/dos32_probe.cpp
                RESULT_VARIABLE TLV_DOS32_HEADERS OUTPUT_QUIET ERROR_QUIET)
if(NOT TLV_DOS32_HEADERS EQUAL 0)
    message(FATAL_ERROR "Cannot make TLV.EXE: no 32-bit C++ headers (install g++-multilib)")
endif()

set(TLV_DOS32_FLAGS
    -std=c++20 -m32 -march=i386 -Os -fno-exceptions -fno-rtti -fno-pic -fno-pie
    -fno-asynchronous-unwind-tables -fno-stack-protector -fno-threadsafe-statics
    -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections
    -U_FORTIFY_SOURCE -DTLV_DOS=1 -I${CMAKE_SOURCE_DIR}/src -Wall -Wextra -Wshadow -Werror -Wno-restrict)
set(TLV_DOS32_CXX_ONLY -include ${CMAKE_SOURCE_DIR}/src/dos32/library_config.h)

# Whole folders: the start (src/dos32), the platform's interfaces and portable helpers
# (src/platform) with its DOS backend (src/platform/dos), the portable layers, and the menu
# program both builds share with TLV.EXE's start (src/shell); but for what only Linux has (the
# tz database's reader, and the fault that Linux throws to main). The Linux command line
# (src/cli) is not TLV.EXE's.
file(GLOB TLV_DOS32_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/dos32/*.S ${CMAKE_SOURCE_DIR}/src/dos32/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/dos/*.cpp
     ${CMAKE_SOURCE_DIR}/src/calendar/*.cpp ${CMAKE_SOURCE_DIR}/src/rules/*.cpp
     ${CMAKE_SOURCE_DIR}/src/screen/*.cpp ${CMAKE_SOURCE_DIR}/src/editors/*.cpp
     ${CMAKE_SOURCE_DIR}/src/clocks/*.cpp ${CMAKE_SOURCE_DIR}/src/install/*.cpp
     ${CMAKE_SOURCE_DIR}/src/shell/*.cpp)
list(FILTER TLV_DOS32_SOURCES EXCLUDE REGEX "/(posix_tz[a-z_]*|fatal)\\.cpp$")

set(TLV_TLV_EXE ${CMAKE_BINARY_DIR}/dos/tlv.exe)
set(objects)
foreach(source ${TLV_DOS32_SOURCES})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${source})
    string(REPLACE "/" "_" stem ${relative})
    set(object ${CMAKE_BINARY_DIR}/dos/tlv/${stem}.o)
    set(language_flags ${TLV_DOS32_CXX_ONLY})
    if(source MATCHES "\\.S$")
        set(language_flags)
    endif()
    add_custom_command(
        OUTPUT ${object}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos/tlv
        COMMAND ${TLV_DOS_CXX} ${TLV_DOS32_FLAGS} ${language_flags} -MD -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Compiling ${relative} for TLV.EXE"
        VERBATIM)
    tlv_dos_compile_command(${source} ${TLV_DOS32_FLAGS} ${language_flags})
    list(APPEND objects ${object})
endforeach()
set(TLV_DOS32_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/src/dos32/tlv_exe.ld)
add_custom_command(
    OUTPUT ${TLV_TLV_EXE}
    COMMAND ${TLV_DOS_LD} -m elf_i386 -T ${TLV_DOS32_LINKER_SCRIPT} --build-id=none
            --gc-sections -z noexecstack --no-warn-rwx-segments -Map ${TLV_TLV_EXE}.map
            -o ${TLV_TLV_EXE}.elf ${objects}
    COMMAND ${TLV_DOS_OBJCOPY} -O binary ${TLV_TLV_EXE}.elf ${TLV_TLV_EXE}
    DEPENDS ${objects} ${TLV_DOS32_LINKER_SCRIPT}
    COMMENT "Linking TLV.EXE for DOS"
    VERBATIM)
add_custom_target(tlv_exe ALL DEPENDS ${TLV_TLV_EXE})
