# SPDX-License-Identifier: GPL-2.0-or-later
# The web page built by emscripten, for the renderer to fill in.

# The web page: this tree configured again with emscripten, which defines only the portable
# libraries and the page (promoscreen/web), built when emcmake is installed and put where the
# renderer finds it: share/promoscreen beside bin/, in the build tree as when installed. Without
# emscripten everything else builds, and promoscreen-render --web says what is missing.
find_program(BBS_EMCMAKE emcmake DOC "emscripten's emcmake: the web page is built when found")
file(RELATIVE_PATH BBS_WEB_PAGE_RELATIVE "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/promoscreen/promoscreen-page.html")
set(web_page_file "${BBS_PROGRAM_DIR}/${BBS_WEB_PAGE_RELATIVE}")
if(BBS_WEB_PAGE AND BBS_EMCMAKE)
  include(ExternalProject)
  # emscripten as Debian ships it, offline: its frozen cache (no EM_CACHE), Debian's node
  # modules, Debian's python.
  # The host compiler's flags (a package build's hardening flags) are not the page's.
  set(emscripten_environment ${CMAKE_COMMAND} -E env --unset=EM_CACHE --unset=MAKEFLAGS
      --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
      NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs EMSDK_PYTHON=/usr/bin/python3)
  ExternalProject_Add(promoscreen_web_page
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/web-page
    CONFIGURE_COMMAND ${emscripten_environment} ${BBS_EMCMAKE} ${CMAKE_COMMAND}
                      -S <SOURCE_DIR> -B <BINARY_DIR> -DCMAKE_BUILD_TYPE=MinSizeRel
                      -DBBS_BIOS_FONT=${BBS_BIOS_FONT} -DBBS_WEB_PAGE_FILE=${web_page_file}
                      -DBBS_WERROR=${BBS_WERROR}
    BUILD_COMMAND ${emscripten_environment} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 4
                  --target promoscreen-page
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${web_page_file}
    USES_TERMINAL_BUILD OFF)
  install(FILES ${web_page_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/promoscreen)
else()
  message(STATUS "the web page is not built (emscripten's emcmake not found, or BBS_WEB_PAGE "
                 "off): promoscreen-render --web will say so")
endif()
