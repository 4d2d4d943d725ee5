# Runs the README's install line into a fresh prefix and checks what it put
# there. Called by CTest with BUILD_DIR and SOURCE_DIR.
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/sorvo bin/sorvo-import bin/sorvo-export bin/sorvo-view share/man/man1/sorvo.1
             share/man/man1/sorvo-import.1 share/man/man1/sorvo-export.1 share/man/man1/sorvo-view.1)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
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
