# `cpack -G DEB` in the build directory makes tuvelle_<version>_<arch>.deb: stripped programs,
# library dependencies found by dpkg-shlibdeps, and the documentation Debian asks every package
# for (copyright file, compressed changelog), which a plain install puts in place as well.

set(debianDocs ${CMAKE_BINARY_DIR}/debian-doc)
add_custom_command(OUTPUT ${debianDocs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${debianDocs}
  COMMAND gzip -9 --no-name --stdout ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${debianDocs}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog)
add_custom_target(debian-changelog ALL DEPENDS ${debianDocs}/changelog.gz)
install(FILES ${debianDocs}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tuvelle)
set(CPACK_PACKAGE_VENDOR "The tuvelle developers")
set(CPACK_PACKAGE_CONTACT "The tuvelle developers <tuvelle@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small floating to-do note")
set(CPACK_PACKAGE_DESCRIPTION
"tuvelle keeps your tasks on one small window that floats above your work:
a board of open tasks in your own order, a history of finished ones, and
deadlines recognised while you type, in Simplified Chinese, English, Korean,
Japanese, Portuguese and French. Every change is written at once to one JSON
file in your data folder; no account or network is needed.

The package also holds tuvelle-cli, which keeps the same tasks from a
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/tuvelle/tuvelle)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps can't see them: the window system plugin and the QML
# modules the interface imports.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
