# Installation extras and the Debian package (scripts/package.sh).
#
# The top CMakeLists installs the two programs, the navigation images, the desktop entry and the
# 48, 128 and scalable icons. This file adds the other icon sizes, the manual pages, the bash
# completion and the package's copyright (from LICENSE) and changelog, then sets up CPack for one
# .deb:
#   cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr -DZELVANE_MANUAL_PAGES=ON
#   cmake --build --preset release && (cd build/release && cpack -G DEB)
# gives build/release/zelvane_VERSION_ARCH.deb (scripts/package.sh does all of it).

option(ZELVANE_MANUAL_PAGES "Build and install the manual pages from man/*.scd (needs scdoc)" OFF)

set(ZELVANE_MAINTAINER "Zelvane developers <dev@zelvane.invalid>")

# ---- The desktop program's other icon sizes ---------------------------------------------------
# The PNGs are drawn from data/icons/zelvane-gui.svg (rsvg-convert -w N -h N).
if(ZELVANE_GUI)
  foreach(size 16 32 64 256)
    install(FILES data/icons/zelvane-gui-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zelvane-gui.png)
  endforeach()
endif()

# ---- Stripped programs: CPACK_STRIP_FILES strips them; the compilers' notes go as well ------------
set(stripped_programs zelvane)
if(ZELVANE_GUI)
  list(APPEND stripped_programs zelvane-gui)
endif()
if(CMAKE_OBJCOPY)
  foreach(program ${stripped_programs})
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
endif()

# ---- Bash completion ---------------------------------------------------------------------------
install(FILES completion/zelvane DESTINATION share/bash-completion/completions)

# ---- Manual pages: scdoc sources in man/, built into the build folder, gzip -9n ---------------
# zelvane.1 gets its table of settings fields from the program it documents (man/build-page.sh).
if(ZELVANE_MANUAL_PAGES)
  find_program(ZELVANE_SCDOC scdoc)
  if(NOT ZELVANE_SCDOC)
    message(FATAL_ERROR "ZELVANE_MANUAL_PAGES needs scdoc (Debian: scdoc)")
  endif()
  set(pages zelvane)
  if(ZELVANE_GUI)
    list(APPEND pages zelvane-gui)
  endif()
  set(built_pages)
  foreach(page ${pages})
    set(source ${PROJECT_SOURCE_DIR}/man/${page}.1.scd)
    set(output ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    set(program)
    set(program_target)
    if(page STREQUAL "zelvane")
      set(program $<TARGET_FILE:zelvane>)
      set(program_target zelvane)
    endif()
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND sh ${PROJECT_SOURCE_DIR}/man/build-page.sh ${source} ${output} ${program}
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/man/build-page.sh ${program_target}
      COMMENT "Manual page ${page}(1)"
      VERBATIM)
    list(APPEND built_pages ${output})
  endforeach()
  add_custom_target(zelvane_manual_pages ALL DEPENDS ${built_pages})
  install(FILES ${built_pages} DESTINATION share/man/man1)
endif()

# ---- Copyright and changelog, as Debian wants them in share/doc/zelvane ------------------------
# The copyright file is Debian's machine-readable form: LICENSE's copyright line and its text
# (each line indented by one blank, an empty one written " ."), with the notices of the libraries
# the programs link (cmake/copyright.in). The changelog is dated by SOURCE_DATE_EPOCH when it is
# set (scripts/package.sh sets it to the last commit's).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)\n$")
  message(FATAL_ERROR "LICENSE has no copyright line followed by the licence's text")
endif()
set(ZELVANE_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(ZELVANE_LICENSE_TEXT " ${license_text}")
string(TIMESTAMP ZELVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(doc_folder ${PROJECT_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${doc_folder})
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${doc_folder}/copyright @ONLY)
file(WRITE ${doc_folder}/changelog
"zelvane (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${ZELVANE_MAINTAINER}  ${ZELVANE_CHANGELOG_DATE}
")
execute_process(COMMAND gzip -9nf ${doc_folder}/changelog RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${doc_folder}/changelog")
endif()
install(FILES ${doc_folder}/copyright ${doc_folder}/changelog.gz DESTINATION share/doc/zelvane)

# ---- The Debian package --------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvane developers")
set(CPACK_PACKAGE_CONTACT "${ZELVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese plain text to HTML pages in vertical writing")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zelvane turns a Japanese plain text (Shift-JIS, or UTF-8 and UTF-16 read
into Shift-JIS) into HTML pages that show the text in vertical writing, as
in a printed book. It composes each page as a grid of character cells:
characters run top to bottom, lines run from right to left, punctuation and
brackets take their vertical forms, and furigana is set beside its base text.

Beside the vertical page it writes the text in horizontal writing, files for
old browsers, page-split editions with a page-control window, editions for
today's browsers and EPUB books. Texts in Aozora Bunko notation are read too.

The package holds the command line zelvane, the desktop program zelvane-gui
(Qt 6), their manual pages and the bash completion of zelvane.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The system's reasons for a failure come in the user's language from the C library's catalogues.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libc-l10n")
if(ZELVANE_GUI)
  # The desktop program's windows are labelled in Japanese; with Qt's translations its file
  # dialogs and standard buttons are too.
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
         ", fonts-noto-cjk | fonts-ipafont-gothic, qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# The programs look for their images under the prefix they were built with: a package for /usr
# must come from a build for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/zelvane-cpack-check.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
"if(NOT \"${CMAKE_INSTALL_PREFIX}\" STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR \"this build is for ${CMAKE_INSTALL_PREFIX}, the package for \"
    \"\${CPACK_PACKAGING_INSTALL_PREFIX}: configure with -DCMAKE_INSTALL_PREFIX=\"
    \"\${CPACK_PACKAGING_INSTALL_PREFIX} (scripts/package.sh does)\")
endif()
")
include(CPack)
