# The game as a page (emcmake, scripts/web.sh): build-web/site/ holds index.html, zerviny.js
# and zerviny.wasm, a static folder for any web server.
#
# The program's loops block, as on the desktop; Asyncify lets them hand the browser its turn
# where they poll or wait, instead of a main loop rebuilt around the browser's frames.
set(ZERVINY_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web ${PROJECT_SOURCE_DIR}/src/platform/web)

# The memory of the page: it grows as the program asks, up to 1 GiB.
set(page_memory -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=1073741824)

add_executable(zerviny_page ${web}/main.cpp)
target_link_libraries(zerviny_page PRIVATE zerviny_entry zerviny_web)
zerviny_warnings(zerviny_page)
set_target_properties(zerviny_page PROPERTIES
  OUTPUT_NAME zerviny
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ZERVINY_SITE_DIR}
  LINK_DEPENDS ${web}/pre.js)
# Exceptions end the program's screens (a quit, a fatal error) as on the desktop: the
# libraries catch them and run their cleanups. Not the solver's: in the page every call in a
# function with a cleanup would go through a JavaScript trampoline, which makes the search
# several times slower. An exception still passes through the search (a fatal error, which
# ends the program), without running its destructors; so where the page has no more memory
# for a larger table, the table says so instead of throwing, and stays as it is.
get_property(modules GLOBAL PROPERTY ZERVINY_MODULES)
foreach(target IN LISTS modules ITEMS zerviny_page)
  if(NOT target STREQUAL zerviny_solver)
    target_compile_options(${target} PRIVATE -fexceptions)
  endif()
endforeach()
target_link_options(zerviny_page PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[zerviny_yield,zerviny_mount,zerviny_persist]"
  # The solver's recursion is unwound and rewound at every turn it gives the page.
  -sASYNCIFY_STACK_SIZE=1048576
  -sTOTAL_STACK=8388608
  ${page_memory}
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_zerviny_check_file]
  -lidbfs.js
  --pre-js ${web}/pre.js)
add_custom_command(TARGET zerviny_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${ZERVINY_SITE_DIR}/index.html
  VERBATIM)

# The solver's table in the page's memory, run by node in the tests (web_table_in_page).
add_executable(zerviny_table_in_page ${PROJECT_SOURCE_DIR}/tests/web/table_in_page.cpp)
target_link_libraries(zerviny_table_in_page PRIVATE zerviny_solver)
zerviny_warnings(zerviny_table_in_page)
set_target_properties(zerviny_table_in_page PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_options(zerviny_table_in_page PRIVATE ${page_memory} -sENVIRONMENT=node)
