# The installed sorvo library: sorvo::sorvo links the shared library,
# sorvo::sorvo_static the static one, which brings pugixml and libzip along.
include(CMakeFindDependencyMacro)
find_dependency(pugixml)
set(sorvo_saved_module_path "${CMAKE_MODULE_PATH}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
find_dependency(LibZip)
set(CMAKE_MODULE_PATH "${sorvo_saved_module_path}")
unset(sorvo_saved_module_path)
include(${CMAKE_CURRENT_LIST_DIR}/sorvoTargets.cmake)
