# What `cmake --install` and the Debian package put on the machine: the window program, the
# command-line tool, the help page the window opens, the icon and the desktop entry.
# VELTRUM_HELP_DIR is set in the top-level CMakeLists.txt, where the window takes it too.

# The web page, a folder of static files that works from a server and from the disk: the web
# preset's build installs its own; a native build installs the one that build laid out, when
# it is there (VELTRUM_WEB_SITE).
set(VELTRUM_WEB_DIR ${CMAKE_INSTALL_DATADIR}/veltrum/web)
if(EMSCRIPTEN)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/web/site/ DESTINATION ${VELTRUM_WEB_DIR})
    return()
endif()
set(VELTRUM_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web/web/site" CACHE PATH
    "The web page built by the web preset, installed beside the programs when it is there")
install(DIRECTORY ${VELTRUM_WEB_SITE}/ DESTINATION ${VELTRUM_WEB_DIR} OPTIONAL)

install(TARGETS veltrum-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The drawing of printed sheets, which veltrum-cli loads from ../lib/veltrum beside itself.
install(TARGETS veltrum-sheets LIBRARY DESTINATION lib/veltrum)

if(VELTRUM_BUILD_UI)
    install(TARGETS veltrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/ui/help/veltrum-help.html
        DESTINATION ${VELTRUM_HELP_DIR})
    # The icon at both sizes drawn for it; a desktop scaled 2x takes the 64-pixel one.
    install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/veltrum-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME veltrum.png)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/veltrum-32@2x.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME veltrum.png)
    install(FILES ${PROJECT_SOURCE_DIR}/app/veltrum.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
