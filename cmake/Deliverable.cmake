# kp_add_deliverable(<name> EXPORTS <version script> SOURCES ... [LIBS ...])
#
# A deliverable is one shared library of the framework (kp200vm.so, ...): no
# "lib" prefix, placed in the framework folder, carrying its own copy of the
# common library. Only the names of its version script are exported, and
# -Bsymbolic binds its own symbols to its own copy, so two deliverables never
# share common-library state by accident.
function(kp_add_deliverable name)
  cmake_parse_arguments(D "" "EXPORTS;OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT D_OUTPUT_DIR)
    set(D_OUTPUT_DIR ${KP_FRAMEWORK_DIR})
  endif()
  add_library(${name} SHARED ${D_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${D_OUTPUT_DIR}
    BUILD_RPATH "${KP_FRAMEWORK_DIR}"
    INSTALL_RPATH "$ORIGIN"
    LINK_DEPENDS ${D_EXPORTS})
  target_link_libraries(${name} PRIVATE ${D_LIBS} kpcommon kpplatform)
  target_link_options(${name} PRIVATE
    -Wl,-Bsymbolic -Wl,--exclude-libs,ALL -Wl,--version-script=${D_EXPORTS})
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
