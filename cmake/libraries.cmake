# SPDX-License-Identifier: GPL-2.0-or-later
# The optional libraries, found through pkg-config, and one line for each part left out without
# them. promoscreen needs SDL2 and X11 for its window; promoscreen-render also libpng for its
# pictures, FFmpeg for its APNG and MP4 animations and libvpx with libmatroska for its WebM.
# promoscreen-door needs none of them.
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
  pkg_check_modules(X11 IMPORTED_TARGET x11 xext)
  pkg_check_modules(LIBPNG IMPORTED_TARGET libpng)
  pkg_check_modules(FFMPEG IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
  pkg_check_modules(WEBM IMPORTED_TARGET vpx libmatroska libebml)
else()
  message(STATUS "pkg-config is not installed: no optional library can be found")
endif()
find_package(Threads REQUIRED)
find_package(ZLIB)

set(BBS_WINDOW_LIBRARIES_FOUND OFF)
if(SDL2_FOUND AND X11_FOUND)
  set(BBS_WINDOW_LIBRARIES_FOUND ON)
else()
  message(STATUS "promoscreen and its tools are left out: its window needs SDL2, X11 "
                 "and Xext (libsdl2-dev, libx11-dev, libxext-dev), which pkg-config did not find")
endif()
set(BBS_RENDER_LIBRARIES_FOUND OFF)
if(BBS_WINDOW_LIBRARIES_FOUND AND LIBPNG_FOUND AND ZLIB_FOUND AND FFMPEG_FOUND AND WEBM_FOUND)
  set(BBS_RENDER_LIBRARIES_FOUND ON)
elseif(BBS_WINDOW_LIBRARIES_FOUND)
  message(STATUS "promoscreen-render is left out: its pictures need libpng and zlib (libpng-dev), "
                 "its animations FFmpeg (libavformat-dev, libavcodec-dev, libavutil-dev, "
                 "libswscale-dev), libvpx and libmatroska (libvpx-dev, libmatroska-dev, "
                 "libebml-dev), and pkg-config did not find them all")
endif()
