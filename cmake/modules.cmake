# One static library per folder of src/, each reached through an include root of its own.
#
# A module's headers are included as "folder/header.h". The include root of a module holds
# one link, named after the folder, to that folder alone, and it is a PUBLIC include
# directory of the module's target: a target sees the headers of exactly the modules it links,
# directly or through the modules it uses. An include that runs against the layers therefore
# fails to compile ("No such file or directory") instead of building quietly.

set(ZERVINY_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
# Every library of the project's own, for options that apply to all of them (fuzzing).
set_property(GLOBAL PROPERTY ZERVINY_MODULES "")

# zerviny_module(FOLDER SOURCES file... [USES target...])
# Defines the library zerviny_FOLDER from the listed sources of src/FOLDER; USES names the
# modules and packages it may use (PUBLIC: a user of this module may include them too).
function(zerviny_module folder)
  cmake_parse_arguments(M "" "" "SOURCES;USES" ${ARGN})
  set(target zerviny_${folder})
  add_library(${target} STATIC ${M_SOURCES})
  set(root ${ZERVINY_INCLUDE_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${M_USES})
  zerviny_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY ZERVINY_MODULES ${target})
endfunction()
