# Installing reravi (`cmake --install build --prefix DIR`; every path below is relative to the prefix given
# then, so one build installs anywhere). Two layouts:
# - for one user (the default): DATADIR/reravi/ is the program folder. It holds the executable and, once the
#   program has started, its database, settings, maps and backups; BINDIR/reravi is a link to the executable.
#   With the prefix ~/.local, the program folder is ~/.local/share/reravi.
# - system-wide (RERAVI_SYSTEM_INSTALL, and the Debian package whatever the option says): BINDIR/reravi is a
#   program built to keep each user's files in $XDG_DATA_HOME/reravi (~/.local/share/reravi).
# Both install the menu entry, whose Exec= names BINDIR/reravi under the prefix installed into, the icons in
# the hicolor theme and the AppStream metainfo. The install rules are in three components: `program` (the
# user layout), `system` (the system-wide layout; the one of these two that the option does not choose is
# left out of a plain install) and `desktop`.
include(GNUInstallDirs)

option(RERAVI_SYSTEM_INSTALL
    "Build reravi for a system-wide install: it keeps each user's files in $XDG_DATA_HOME/reravi" OFF)

# The program built for a system-wide install: reravi itself when the option is on, otherwise a second
# executable from the same sources, system/reravi in the build folder, which the package takes.
if(RERAVI_SYSTEM_INSTALL)
    target_compile_definitions(reravi PRIVATE RERAVI_SYSTEM_INSTALL)
    set(reravi_system_program reravi)
    set(reravi_user_layout EXCLUDE_FROM_ALL)
    set(reravi_system_layout)
else()
    add_executable(reravi_system ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
    target_link_libraries(reravi_system PRIVATE reravi_shell)
    target_compile_definitions(reravi_system PRIVATE RERAVI_SYSTEM_INSTALL)
    set_target_properties(reravi_system PROPERTIES OUTPUT_NAME reravi
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/system)
    set(reravi_system_program reravi_system)
    set(reravi_user_layout)
    set(reravi_system_layout EXCLUDE_FROM_ALL)
endif()

# The user layout: the program folder and the link to its executable. The link is made here, in the build
# folder, and installed as a file, so the install manifest lists it and an uninstall removes it.
set(reravi_program_folder ${CMAKE_INSTALL_DATADIR}/reravi)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
    set(reravi_link_target ${CMAKE_INSTALL_FULL_DATADIR}/reravi/reravi)
else()
    file(RELATIVE_PATH reravi_link_target ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/reravi/reravi)
endif()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install/bin)
file(CREATE_LINK ${reravi_link_target} ${PROJECT_BINARY_DIR}/install/bin/reravi SYMBOLIC)
install(TARGETS reravi RUNTIME DESTINATION ${reravi_program_folder} COMPONENT program ${reravi_user_layout})
install(PROGRAMS ${PROJECT_BINARY_DIR}/install/bin/reravi DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT program ${reravi_user_layout})

# The plugins loaded when first needed (the tune's synthesiser, the pace chart, the workbook writer, printing):
# beside the executable in the program folder, and in lib/reravi for the system-wide program, which looks there
# from its bin folder.
set(reravi_plugins reravi_fluidsynth reravi_charts reravi_xlsxwriter reravi_print)
install(TARGETS ${reravi_plugins} LIBRARY DESTINATION ${reravi_program_folder}
    COMPONENT program ${reravi_user_layout})

# The system-wide layout.
install(TARGETS ${reravi_system_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT system ${reravi_system_layout})
install(TARGETS ${reravi_plugins} LIBRARY DESTINATION lib/reravi
    COMPONENT system ${reravi_system_layout})

# The menu entry is written when it is installed, for the prefix installed into (a package build installs
# into a staging folder through DESTDIR, with the prefix the package installs to).
install(CODE "
    set(reravi_template \"${PROJECT_SOURCE_DIR}/resources/desktop/reravi.desktop.in\")
    set(reravi_bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(reravi_datadir \"${CMAKE_INSTALL_DATADIR}\")
    set(reravi_staging \"${PROJECT_BINARY_DIR}/install/menu\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallMenuEntry.cmake\")
" COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/reravi.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/app.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME reravi.png COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/io.github.reravi.reravi.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)

# `cmake --build build --target uninstall` removes exactly the files the last install from this build folder
# listed in install_manifest.txt; the program folder with the user's records stays.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
        -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    VERBATIM)
