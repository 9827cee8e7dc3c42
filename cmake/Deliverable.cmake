# kp_add_deliverable(<name> EXPORTS <version script> SOURCES ... [LIBS ...]
#                    [VERSION <text>])
#
# A deliverable is one shared library of the framework (kp200vm.so, ...): no
# "lib" prefix, placed in the framework folder, carrying its own copy of the
# common library. Only the names of its version script are exported, and
# -Bsymbolic binds its own symbols to its own copy, so two deliverables never
# share common-library state by accident. Each one carries its version values
# (VERSION, by default the framework version) in its ".kpversion" section.
set(KP_FRAMEWORK_VERSION "20.0.146.0")

# The bytes of a little-endian u16 and u32 as C initialisers.
function(_kp_u16_bytes value out)
  math(EXPR low "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "(${value} >> 8) & 255" OUTPUT_FORMAT HEXADECIMAL)
  set(${out} "${low},${high}," PARENT_SCOPE)
endfunction()
function(_kp_u32_bytes value out)
  math(EXPR low "${value} & 65535")
  math(EXPR high "(${value} >> 16) & 65535")
  _kp_u16_bytes(${low} low_bytes)
  _kp_u16_bytes(${high} high_bytes)
  set(${out} "${low_bytes}${high_bytes}" PARENT_SCOPE)
endfunction()

# A UTF-8 text (characters of the basic plane) in UTF-16LE as C initialisers,
# and its length in UTF-16 units.
function(_kp_utf16_bytes text out count_out)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" end)
  set(bytes "")
  set(count 0)
  set(i 0)
  while(i LESS end)
    string(SUBSTRING "${hex}" ${i} 2 lead)
    math(EXPR unit "0x${lead}")
    math(EXPR i "${i} + 2")
    set(follow 0)
    if(unit GREATER_EQUAL 0xF0 OR (unit GREATER_EQUAL 0x80 AND unit LESS 0xC0))
      message(FATAL_ERROR "version text '${text}': only characters of the basic plane in UTF-8")
    elseif(unit GREATER_EQUAL 0xE0)
      math(EXPR unit "${unit} & 0x0F")
      set(follow 2)
    elseif(unit GREATER_EQUAL 0xC0)
      math(EXPR unit "${unit} & 0x1F")
      set(follow 1)
    endif()
    while(follow GREATER 0)
      string(SUBSTRING "${hex}" ${i} 2 next)
      math(EXPR unit "(${unit} << 6) | (0x${next} & 0x3F)")
      math(EXPR i "${i} + 2")
      math(EXPR follow "${follow} - 1")
    endwhile()
    _kp_u16_bytes(${unit} unit_bytes)
    string(APPEND bytes "${unit_bytes}")
    math(EXPR count "${count} + 1")
  endwhile()
  set(${out} "${bytes}" PARENT_SCOPE)
  set(${count_out} ${count} PARENT_SCOPE)
endfunction()

# _kp_version_source(<name> <out> <translation> <name>=<value>...): writes the
# source of a version block (layout in platform/VersionResources.h) with
# those values, all of that translation (language << 16 | code page).
function(_kp_version_source name out translation)
  list(LENGTH ARGN count)
  _kp_u32_bytes(${count} count_bytes)
  _kp_u32_bytes(${translation} translation_bytes)
  set(bytes "0x4B,0x50,0x56,0x42,${count_bytes}")
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" equals)
    string(SUBSTRING "${pair}" 0 ${equals} value_name)
    math(EXPR value_start "${equals} + 1")
    string(SUBSTRING "${pair}" ${value_start} -1 value)
    _kp_utf16_bytes("${value_name}" name_bytes name_length)
    _kp_utf16_bytes("${value}" value_bytes value_length)
    _kp_u16_bytes(${name_length} name_length_bytes)
    _kp_u16_bytes(${value_length} value_length_bytes)
    string(APPEND bytes "\n  ${translation_bytes}${name_length_bytes}${value_length_bytes}${name_bytes}${value_bytes}")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_version_block.c)
  file(CONFIGURE OUTPUT ${file} CONTENT
    "/* Version values of ${name}, read from its file by the platform layer. */
__attribute__((section(\".kpversion\"), used)) static const unsigned char kp_version_block[] = {
  ${bytes}
};
" @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# kp_add_version_block(<target> TRANSLATION <number> VALUES <name>=<value>...):
# gives a program its version block.
function(kp_add_version_block target)
  cmake_parse_arguments(V "" "TRANSLATION" "VALUES" ${ARGN})
  _kp_version_source(${target} file ${V_TRANSLATION} ${V_VALUES})
  target_sources(${target} PRIVATE ${file})
endfunction()

function(kp_add_deliverable name)
  cmake_parse_arguments(D "" "EXPORTS;OUTPUT_DIR;VERSION" "SOURCES;LIBS" ${ARGN})
  if(NOT D_OUTPUT_DIR)
    set(D_OUTPUT_DIR ${KP_FRAMEWORK_DIR})
  endif()
  if(NOT D_VERSION)
    set(D_VERSION ${KP_FRAMEWORK_VERSION})
  endif()
  if(NOT D_VERSION MATCHES "^[ -~]+$")
    message(FATAL_ERROR "kp_add_deliverable(${name}): VERSION must be plain printable ASCII")
  endif()
  # Deliverables carry the values the framework reads, in translation 040904E4.
  _kp_version_source(${name} version_source 0x040904E4 "Version=${D_VERSION}" "VersionVI=${D_VERSION}"
    "FileVersion=${D_VERSION}" "ProductVersion=${D_VERSION}")
  add_library(${name} SHARED ${D_SOURCES} ${version_source})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${D_OUTPUT_DIR}
    BUILD_RPATH "${KP_FRAMEWORK_DIR}"
    INSTALL_RPATH "$ORIGIN"
    LINK_DEPENDS ${D_EXPORTS})
  target_link_libraries(${name} PRIVATE ${D_LIBS} kpcommon kpplatform)
  target_link_options(${name} PRIVATE
    -Wl,-Bsymbolic -Wl,--exclude-libs,ALL -Wl,--version-script=${D_EXPORTS})
  # A deliverable resolves every symbol at link time, so a missing library
  # fails the build instead of the first load. (The fuzz build's sanitizer
  # runtime lives in the executables.)
  if(NOT KP_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# kp_glob_sources(<var> <dir>...): the C++ sources of the given folders.
function(kp_glob_sources var)
  set(patterns)
  foreach(dir IN LISTS ARGN)
    list(APPEND patterns ${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
