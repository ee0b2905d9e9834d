# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen, finished by the stamp tool, which appends the shipped message.

set(PROMOSCREEN_MESSAGE ${CMAKE_CURRENT_SOURCE_DIR}/message.txt)
bbs_add_program(promoscreen main.cpp)
target_link_libraries(promoscreen PRIVATE
  promoscreen_steps promoscreen_message_section platform_sdl_display platform_file_services platform_message_console
  platform_process platform_stdio)
# The file is final once stamped: no RPATH in it, so that installing copies it unchanged.
set_target_properties(promoscreen PROPERTIES
  SKIP_BUILD_RPATH ON
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH ""
  LINK_DEPENDS ${PROMOSCREEN_MESSAGE})

# The stamp tool runs on the build machine. A cross build builds it there too, from the same
# sources, with the build machine's own compiler and without the target's flags.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  find_program(BBS_BUILD_MACHINE_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH
               DOC "The build machine's C++ compiler, for the stamp tool of a cross build")
  set(stamp_tool_dir ${PROJECT_BINARY_DIR}/build-machine)
  set(stamp_tool ${stamp_tool_dir}/promoscreen/tools/promoscreen-stamp)
  ExternalProject_Add(promoscreen_build_machine_stamp
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${stamp_tool_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS
                      --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS --unset=PKG_CONFIG_LIBDIR
                      --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_SYSROOT_DIR
                      ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -DCMAKE_BUILD_TYPE=Release
                      -DCMAKE_CXX_COMPILER=${BBS_BUILD_MACHINE_CXX} -DBBS_WEB_PAGE=OFF
                      -DBBS_BIOS_FONT=${BBS_BIOS_FONT} -DBBS_WERROR=${BBS_WERROR}
    BUILD_COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS
                  ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 4 --target promoscreen-stamp
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${stamp_tool}
    USES_TERMINAL_BUILD OFF)
  add_dependencies(promoscreen promoscreen_build_machine_stamp)
else()
  set(stamp_tool $<TARGET_FILE:promoscreen-stamp>)
  add_dependencies(promoscreen promoscreen-stamp)
endif()
add_custom_command(TARGET promoscreen POST_BUILD
  COMMAND ${stamp_tool} $<TARGET_FILE:promoscreen> ${PROMOSCREEN_MESSAGE}
  COMMENT "Appending the message block to promoscreen and stamping its checksum"
  VERBATIM)
