# Font data is embedded into the binary at build time: the 8 x 8 bitmap font from Debian's
# console-data package and the two stroke fonts from hershey-fonts-data. A small host tool
# decodes them into C++ tables; the game needs no font file at run time.
set(ZERVINY_PSF_FONT "/usr/share/consolefonts/cp850-8x8.psf.gz"
    CACHE FILEPATH "8 x 8 console font (PSF, gzip) for the bitmap font")
set(ZERVINY_SCRIPT_FONT "/usr/share/hershey-fonts/scriptc.jhf"
    CACHE FILEPATH "Hershey script font for font 7")
# Font 8 is the serif complex roman (timesr.jhf). The cache entry's name is new, so that a build
# folder configured for the sans-serif duplex roman that font 8 used before takes this one.
set(ZERVINY_COMPLEX_ROMAN_FONT "/usr/share/hershey-fonts/timesr.jhf"
    CACHE FILEPATH "Hershey complex roman font for font 8")

if(NOT EXISTS "${ZERVINY_PSF_FONT}")
  message(FATAL_ERROR "Font file ${ZERVINY_PSF_FONT} is missing: install the Debian package "
                      "console-data (apt-get install console-data).")
endif()
foreach(f "${ZERVINY_SCRIPT_FONT}" "${ZERVINY_COMPLEX_ROMAN_FONT}")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "Font file ${f} is missing: install the Debian package "
                        "hershey-fonts-data (apt-get install hershey-fonts-data).")
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING)
  # A tool of the target cannot run here (the browser's build): the same tool built for this
  # machine, given by ZERVINY_HOST_FONTGEN (scripts/web.sh builds it), decodes the fonts.
  if(NOT EXISTS "${ZERVINY_HOST_FONTGEN}")
    message(FATAL_ERROR "A cross build needs ZERVINY_HOST_FONTGEN, tools/fontgen built for "
                        "this machine.")
  endif()
  add_executable(zerviny_fontgen IMPORTED)
  set_target_properties(zerviny_fontgen PROPERTIES IMPORTED_LOCATION ${ZERVINY_HOST_FONTGEN})
else()
  find_package(ZLIB REQUIRED)
  add_executable(zerviny_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen/fontgen.cpp)
  target_link_libraries(zerviny_fontgen PRIVATE ZLIB::ZLIB)
  zerviny_warnings(zerviny_fontgen)
endif()

set(ZERVINY_FONT_CPP ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${ZERVINY_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND zerviny_fontgen ${ZERVINY_PSF_FONT} ${ZERVINY_SCRIPT_FONT} ${ZERVINY_COMPLEX_ROMAN_FONT}
          ${ZERVINY_FONT_CPP}
  DEPENDS zerviny_fontgen ${ZERVINY_PSF_FONT} ${ZERVINY_SCRIPT_FONT} ${ZERVINY_COMPLEX_ROMAN_FONT}
  COMMENT "Embedding the fonts"
  VERBATIM)
set(ZERVINY_FONT_SOURCES ${ZERVINY_FONT_CPP})
