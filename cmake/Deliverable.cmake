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

# The bytes of a little-endian u16 and of an ASCII text in UTF-16LE, as C
# initialisers.
function(_kp_u16_bytes value out)
  math(EXPR low "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "(${value} >> 8) & 255" OUTPUT_FORMAT HEXADECIMAL)
  set(${out} "${low},${high}," PARENT_SCOPE)
endfunction()
function(_kp_utf16_bytes text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "0x\\1,0x00," bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# Writes the source of a deliverable's version block (layout in
# platform/VersionResources.h): the values "Version", "VersionVI",
# "FileVersion" and "ProductVersion", all of translation 040904E4.
function(_kp_version_source name version out)
  if(NOT version MATCHES "^[ -~]+$")
    message(FATAL_ERROR "kp_add_deliverable(${name}): VERSION must be plain printable ASCII")
  endif()
  set(names Version VersionVI FileVersion ProductVersion)
  list(LENGTH names count)
  set(bytes "0x4B,0x50,0x56,0x42,${count},0,0,0,")
  string(LENGTH "${version}" value_length)
  _kp_u16_bytes(${value_length} value_length_bytes)
  _kp_utf16_bytes("${version}" value_bytes)
  foreach(value_name IN LISTS names)
    string(LENGTH "${value_name}" name_length)
    _kp_u16_bytes(${name_length} name_length_bytes)
    _kp_utf16_bytes("${value_name}" name_bytes)
    string(APPEND bytes "\n  0xE4,0x04,0x09,0x04,${name_length_bytes}${value_length_bytes}${name_bytes}${value_bytes}")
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

function(kp_add_deliverable name)
  cmake_parse_arguments(D "" "EXPORTS;OUTPUT_DIR;VERSION" "SOURCES;LIBS" ${ARGN})
  if(NOT D_OUTPUT_DIR)
    set(D_OUTPUT_DIR ${KP_FRAMEWORK_DIR})
  endif()
  if(NOT D_VERSION)
    set(D_VERSION ${KP_FRAMEWORK_VERSION})
  endif()
  _kp_version_source(${name} "${D_VERSION}" version_source)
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
