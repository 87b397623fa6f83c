# Turns a table of fixed texts written readably (UTF-8) into a header of code page 932 byte
# literals. Run by the build (see cp932texts.cmake):
#
#   cmake -DINPUT=table.txt -DOUTPUT=header.h -DNAMESPACE=veltrum::text -DICONV=/usr/bin/iconv
#         -P writecp932texts.cmake
#
# The table, one entry a line:
#   name "text"      becomes  inline constexpr std::string_view name = "\x..";  // text
#   // comment        copied into the header as it is
#   # note            for the table's reader only
#   (blank line)      copied
# The text is everything between the first and the last quote, blanks included; it is
# converted by iconv, so a character code page 932 lacks stops the build naming the entry.
# The header is rewritten only when its text changes, so an unchanged table rebuilds nothing.
cmake_minimum_required(VERSION 3.25)

foreach(variable INPUT OUTPUT NAMESPACE ICONV)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "writecp932texts.cmake needs -D${variable}=...")
    endif()
endforeach()

file(READ "${INPUT}" table)
get_filename_component(table_name "${INPUT}" NAME)
set(scratch "${OUTPUT}.text")

set(header "// Made by the build from ${table_name}: edit that table, not this file.\n")
string(APPEND header "#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n")

set(line_number 0)
set(names "")
while(NOT table STREQUAL "")
    # One line at a time by position: the texts may hold ';', which a CMake list would split.
    string(FIND "${table}" "\n" end)
    if(end EQUAL -1)
        set(line "${table}")
        set(table "")
    else()
        string(SUBSTRING "${table}" 0 ${end} line)
        math(EXPR next "${end} + 1")
        string(SUBSTRING "${table}" ${next} -1 table)
    endif()
    math(EXPR line_number "${line_number} + 1")

    if(line MATCHES "^[ \t]*$")
        string(APPEND header "\n")
    elseif(line MATCHES "^#")
    elseif(line MATCHES "^//")
        string(APPEND header "${line}\n")
    elseif(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+\"(.*)\"[ \t]*$")
        set(name "${CMAKE_MATCH_1}")
        set(text "${CMAKE_MATCH_2}")
        if(text MATCHES "\\\\")
            # It would end the readable comment's line early or escape the next.
            message(FATAL_ERROR "${INPUT}:${line_number}: ${name} holds a backslash")
        endif()
        if(name IN_LIST names)
            message(FATAL_ERROR "${INPUT}:${line_number}: ${name} is written twice")
        endif()
        list(APPEND names "${name}")
        file(WRITE "${scratch}" "${text}")
        execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932 "${scratch}"
                        OUTPUT_FILE "${scratch}.cp932" ERROR_VARIABLE refusal RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR
                "${INPUT}:${line_number}: ${name} is not code page 932 text: ${refusal}")
        endif()
        file(READ "${scratch}.cp932" bytes HEX)
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" literal "${bytes}")
        string(APPEND header "inline constexpr std::string_view ${name} = // ${text}\n"
                             "    \"${literal}\";\n")
    else()
        message(FATAL_ERROR "${INPUT}:${line_number}: not an entry (name \"text\"), // or #")
    endif()
endwhile()
file(REMOVE "${scratch}" "${scratch}.cp932")

string(APPEND header "\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
