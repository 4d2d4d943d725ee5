# Runs the README's install line into a fresh prefix and checks what it put
# there. Called by CTest with BUILD_DIR, SOURCE_DIR, the LIBDIR and INCLUDEDIR
# of the install and the project's VERSION.
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/sorvo bin/sorvo-import bin/sorvo-export bin/sorvo-view share/man/man1/sorvo.1
             share/man/man1/sorvo-import.1 share/man/man1/sorvo-export.1 share/man/man1/sorvo-view.1
             ${LIBDIR}/libsorvo.a ${LIBDIR}/libsorvo.so ${LIBDIR}/cmake/sorvo/sorvoConfig.cmake
             ${LIBDIR}/cmake/sorvo/sorvoConfigVersion.cmake ${LIBDIR}/cmake/sorvo/sorvoTargets.cmake
             ${LIBDIR}/pkgconfig/sorvo.pc)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The public headers, all of them and nothing else.
file(GLOB_RECURSE public RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/*)
file(GLOB_RECURSE installed RELATIVE ${prefix}/${INCLUDEDIR} ${prefix}/${INCLUDEDIR}/*)
list(SORT public)
list(SORT installed)
if(NOT installed STREQUAL public)
  message(FATAL_ERROR "installed headers: ${installed}\nnot the public ones: ${public}")
endif()

# The package's version is the project's.
file(STRINGS ${prefix}/${LIBDIR}/pkgconfig/sorvo.pc pc_version REGEX "^Version: ")
if(NOT pc_version STREQUAL "Version: ${VERSION}")
  message(FATAL_ERROR "sorvo.pc gives ${pc_version}, not ${VERSION}")
endif()
include(${prefix}/${LIBDIR}/cmake/sorvo/sorvoConfigVersion.cmake)
if(NOT PACKAGE_VERSION STREQUAL VERSION)
  message(FATAL_ERROR "the CMake package gives version ${PACKAGE_VERSION}, not ${VERSION}")
endif()
execute_process(COMMAND ${prefix}/bin/sorvo ${SOURCE_DIR}/examples/slow_boat_blues.vrel
                RESULT_VARIABLE status OUTPUT_VARIABLE analysis ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT analysis MATCHES "Cm:")
  message(FATAL_ERROR "the installed sorvo did not analyse an example: ${errors}")
endif()
execute_process(COMMAND ${prefix}/bin/sorvo-import --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^sorvo-import [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed sorvo-import did not give its version: ${version}")
endif()
execute_process(COMMAND ${prefix}/bin/sorvo-export ${SOURCE_DIR}/examples/slow_boat_blues.vrel
                RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT table MATCHES "^file\ttune\t")
  message(FATAL_ERROR "the installed sorvo-export did not export an example: ${errors}")
endif()
execute_process(COMMAND ${prefix}/bin/sorvo-view -o - ${SOURCE_DIR}/examples/slow_boat_blues.vrel
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT page MATCHES "^<!DOCTYPE html>")
  message(FATAL_ERROR "the installed sorvo-view did not draw an example: ${errors}")
endif()
file(REMOVE_RECURSE ${prefix})
