# Install rules: the desktop entry that starts Curvatel in its own window, and its icon.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/data/curvatel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/curvatel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
