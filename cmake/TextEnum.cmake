# cmake -DTABLE=<string table> -DHEADER=<file to write> -P TextEnum.cmake
# Makes the names of the string table an enum, so that a missing text is a compile error.

cmake_minimum_required(VERSION 3.25)

file(READ ${TABLE} table)
string(REGEX MATCHALL "\n[0-9]+\t[A-Za-z0-9]+\t" entries "${table}")
set(enumerators "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "\n([0-9]+)\t([A-Za-z0-9]+)\t" "    \\2 = \\1,\n" enumerator "${entry}")
    string(APPEND enumerators "${enumerator}")
endforeach()

# Rewritten only when it differs, so that a change of wording recompiles nothing.
file(CONFIGURE OUTPUT ${HEADER} @ONLY CONTENT
"// Generated from resources/strings.tsv.
#pragma once

namespace kt410 {

enum class Text {
@enumerators@};

} // namespace kt410
")
