# How every target of the project is declared.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers -Werror)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang has no -Wshadow=local.
    add_compile_options(-Wno-unknown-warning-option)
endif()
if(KT410_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(KT410_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Parsing Qt's headers is most of the compile time, so they are precompiled once per group. One build goes without
# (KT410_PRECOMPILE off), so that a file that compiles only through the precompiled headers fails there.
function(kt410_precompiled_group name)
    if(NOT KT410_PRECOMPILE)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/generated/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(KT410_CORE_HEADERS <algorithm> <array> <functional> <memory> <optional> <vector>
                       <QDateTime> <QDir> <QLocale> <QObject> <QStringList> <QVariant>)
set(KT410_WIDGET_HEADERS ${KT410_CORE_HEADERS} <QApplication> <QDialog> <QPainter> <QTableView>)
kt410_precompiled_group(kt410_pch_core HEADERS ${KT410_CORE_HEADERS} LINKS Qt6::Core)
kt410_precompiled_group(kt410_pch_widgets HEADERS ${KT410_WIDGET_HEADERS} LINKS Qt6::Widgets)

function(kt410_common_settings target group)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # A precompiled header only serves code that is compiled the same way as it was.
    target_compile_options(${target} PRIVATE -fPIC)
    if(KT410_PRECOMPILE)
        target_precompile_headers(${target} REUSE_FROM kt410_pch_${group})
    endif()
endfunction()

# kt410_library(<name> [WIDGETS] SOURCES ... LINKS ...) makes the static library kt410_<name>.
# Its headers are included with their folder: "foundation/settings.h".
function(kt410_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "" "SOURCES;LINKS")
    add_library(kt410_${name} STATIC ${arg_SOURCES})
    target_include_directories(kt410_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(kt410_${name} PUBLIC ${arg_LINKS})
    if(arg_WIDGETS)
        target_link_libraries(kt410_${name} PUBLIC Qt6::Widgets)
        kt410_common_settings(kt410_${name} widgets)
    else()
        target_link_libraries(kt410_${name} PUBLIC Qt6::Core)
        kt410_common_settings(kt410_${name} core)
    endif()
endfunction()

# kt410_program(<name> SOURCES ... LINKS ...) makes bin/<name>.
function(kt410_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Core ${arg_LINKS})
    kt410_common_settings(${name} core)
endfunction()
