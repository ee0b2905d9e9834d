# The emulated VGA (portable): ports, primitives, the headless display, the picture through the
# DAC and the BIOS font table; and the PNG writer the renderer uses.
set(BIOS_FONT_SOURCE /usr/share/consolefonts/iso01a-8x8.psf.gz)
if(NOT EXISTS ${BIOS_FONT_SOURCE})
  message(FATAL_ERROR "${BIOS_FONT_SOURCE} is missing; it holds the PC BIOS 8x8 font that "
                      "promoscreen draws with: install console-data")
endif()
set(BIOS_FONT_TABLE ${CMAKE_CURRENT_BINARY_DIR}/generated/bios_font.cpp)
add_custom_command(
  OUTPUT ${BIOS_FONT_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DFONT=${BIOS_FONT_SOURCE} -DOUTPUT=${BIOS_FONT_TABLE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/generate_bios_font.cmake
  DEPENDS ${BIOS_FONT_SOURCE} ${CMAKE_CURRENT_SOURCE_DIR}/generate_bios_font.cmake
  COMMENT "Taking the BIOS 8x8 font from ${BIOS_FONT_SOURCE}"
  VERBATIM)

add_library(platform_vga STATIC
  vga.cpp
  vga_default_palette.cpp
  vga_pixels.cpp
  headless_display.cpp
  display/frame_scaling.cpp
  ${BIOS_FONT_TABLE})
target_include_directories(platform_vga PUBLIC ${PROJECT_SOURCE_DIR})

pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
add_library(platform_png STATIC i_png.cpp i_png_frames.cpp)
target_link_libraries(platform_png PUBLIC PkgConfig::LIBPNG ZLIB::ZLIB platform_vga platform_file_beside
                      Threads::Threads)

