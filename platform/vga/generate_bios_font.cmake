# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the BIOS 8x8 font table from the console-data font: cmake -DFONT=... -DOUTPUT=... -P this.
# The first 128 glyphs must be exactly the PC BIOS set; their digest is checked.
set(expected_digest 4cd5079f275e2544bd396e9acd38895f88cba007be4b7069e9e2628166801413)

if(NOT EXISTS "${FONT}")
  message(FATAL_ERROR "The 8x8 console font ${FONT} is missing: install console-data")
endif()

get_filename_component(work_dir "${OUTPUT}" DIRECTORY)
set(psf "${work_dir}/bios-font.psf")
set(low_glyphs "${work_dir}/bios-glyphs-0-127.bin")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${psf}" RESULT_VARIABLE unpacked)
execute_process(COMMAND tail -c +5 "${psf}" COMMAND head -c 1024
                OUTPUT_FILE "${low_glyphs}" RESULT_VARIABLE cut)
if(NOT unpacked EQUAL 0 OR NOT cut EQUAL 0)
  message(FATAL_ERROR "Cannot unpack ${FONT}: install console-data")
endif()

# PSF1: magic 36 04, mode, 8 bytes per glyph, 256 glyphs from byte 4.
file(READ "${psf}" header LIMIT 4 HEX)
file(SIZE "${psf}" psf_size)
file(SHA256 "${low_glyphs}" digest)
if(NOT header MATCHES "^3604..08$" OR psf_size LESS 2052 OR NOT digest STREQUAL expected_digest)
  message(FATAL_ERROR "${FONT} does not hold the PC BIOS 8x8 character set "
                      "(SHA-256 of glyphs 0..127 is ${digest}, expected ${expected_digest}): "
                      "install console-data")
endif()

file(READ "${psf}" glyphs OFFSET 4 LIMIT 2048 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)(..)(..)(..)(..)"
       "    0x\\1, 0x\\2, 0x\\3, 0x\\4, 0x\\5, 0x\\6, 0x\\7, 0x\\8,\n" rows "${glyphs}")
file(WRITE "${OUTPUT}.tmp"
     "// Made by the build from ${FONT}; do not edit.\n"
     "#include \"platform/vga/bios_font.h\"\n\n"
     "namespace platform {\n\n"
     "const std::array<std::uint8_t, 2048> BIOS_FONT_8X8 = {\n${rows}};\n\n"
     "}  // namespace platform\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
