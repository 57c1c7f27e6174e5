# Installation (cmake --install) and the Debian package (scripts/package, CPack).
#
# Every deliverable goes into one folder, <prefix>/lib/harvexa, because the modules find the
# main program, the host, the pages and the icons beside themselves and registration writes
# their absolute paths. Nothing of ours is a shared library that a program links, so no
# runpath is needed and the installed files are the built ones byte for byte (the Tolvane that
# Harvexa.so carries is the one installed); the tree works wherever the prefix is.
set(HARVEXA_INSTALL_DIR lib/harvexa)
set(built ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

install(TARGETS Harvexa HarvexaHost Tolvane harvexa-reg RUNTIME DESTINATION ${HARVEXA_INSTALL_DIR})
install(TARGETS harvexa_browser_module harvexa_side_bar_module LIBRARY DESTINATION ${HARVEXA_INSTALL_DIR})
install(FILES ${built}/Harvexa.html ${built}/HarvexaHighLighted.html ${built}/icon1.ico ${built}/icon2.ico
              ${built}/HarvexaBar.htm ${built}/harvexa_bar.js ${built}/harvexa_bar.css
        DESTINATION ${HARVEXA_INSTALL_DIR})
install(DIRECTORY ${HARVEXA_EXTENSION_DIR} DESTINATION ${HARVEXA_INSTALL_DIR})

# On the PATH: the registry tool, and the two programs under lower-case names (relative links,
# so the prefix can move).
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/launchers)
foreach(launcher harvexa:Harvexa tolvane:Tolvane harvexa-reg:harvexa-reg)
  string(REPLACE ":" ";" pair ${launcher})
  list(GET pair 0 link)
  list(GET pair 1 program)
  file(CREATE_LINK ../${HARVEXA_INSTALL_DIR}/${program} ${PROJECT_BINARY_DIR}/launchers/${link} SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/launchers/${link} DESTINATION bin)
endforeach()

# Debian's Chromium loads every folder of /usr/share/chromium/extensions as an unpacked
# extension (its /etc/chromium.d/extensions adds them to --load-extension).
file(CREATE_LINK ../../../${HARVEXA_INSTALL_DIR}/extension ${PROJECT_BINARY_DIR}/launchers/harvexa-extension SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/launchers/harvexa-extension DESTINATION share/chromium/extensions RENAME harvexa)

install(FILES registration_helper/desktop/harvexa.desktop registration_helper/desktop/tolvane.desktop
        DESTINATION share/applications)
install(DIRECTORY ${HARVEXA_ICON_THEME}/hicolor DESTINATION share/icons)
install(FILES docs/man/harvexa.1 docs/man/tolvane.1 docs/man/harvexa-reg.1 DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME harvexa)
set(CPACK_PACKAGE_VENDOR KorvoComputers)
set(CPACK_PACKAGE_CONTACT "KorvoComputers <harvexa@korvocomputers.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch download manager working from inside Chromium")
set(CPACK_PACKAGE_DESCRIPTION "Download Harvexa downloads many files of one web page at once: every link \
of the page, or only those in the highlighted part, of the file types you care about. A Chromium \
extension adds Harvexa: Download All Files to the page's context menu.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY harvexa)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdotool")
include(CPack)
