# The Debian package: `cpack -G DEB` in the build folder (or the `package` target) writes
# honkaroo_VERSION_ARCH.deb there. Everything below is also what `cmake --install` installs.
include(GNUInstallDirs)

set(HONKAROO_MAINTAINER "The Honkaroo developers <honkaroo@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address")
set(HONKAROO_HOMEPAGE "https://honkaroo.example.org" CACHE STRING "The project's home page")
set(HONKAROO_SCREENSHOTS "${HONKAROO_HOMEPAGE}/docs/screenshots" CACHE STRING
    "Where the README's screenshots (docs/screenshots) are published")
# The AppStream id, in reverse-DNS form under the home page's domain.
set(HONKAROO_APP_ID "org.example.honkaroo")
set(HONKAROO_LICENSE "MIT")
# The date of this version's release, kept fixed so that a rebuild gives the same package.
set(HONKAROO_RELEASE_DATE "2026-12-24")
set(HONKAROO_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 12:00:00 +0000")

set(PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
set(VERSION "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/honkaroo.metainfo.xml.in
               ${PACKAGING_OUT}/${HONKAROO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/honkaroo.1 ${PACKAGING_OUT}/man/honkaroo.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PACKAGING_OUT}/doc/changelog @ONLY)

# Debian wants manual pages and changelogs compressed at the highest level, without a name
# or time in the header (-n) so that the bytes do not change from build to build.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(file man/honkaroo.1 doc/changelog)
    add_custom_command(OUTPUT ${PACKAGING_OUT}/${file}.gz
        COMMAND ${GZIP_PROGRAM} -9nkf ${PACKAGING_OUT}/${file}
        DEPENDS ${PACKAGING_OUT}/${file}
        COMMENT "Compressing ${file}")
    list(APPEND PACKAGING_COMPRESSED ${PACKAGING_OUT}/${file}.gz)
endforeach()
add_custom_target(honkaroo_packaging_files ALL DEPENDS ${PACKAGING_COMPRESSED})

# Relocations read-only and bound at start, as Debian builds its programs.
target_link_options(honkaroo PRIVATE LINKER:-z,relro LINKER:-z,now)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS honkaroo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found by the program beside it, at ../share/honkaroo/assets.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/honkaroo/assets
        PATTERN "*.tsv" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "*.sh" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/honkaroo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/honkaroo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME honkaroo.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/Sprites/app_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME honkaroo.png)
install(FILES ${PACKAGING_OUT}/${HONKAROO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_OUT}/man/honkaroo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PACKAGING_OUT}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/honkaroo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME honkaroo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Honkaroo developers")
set(CPACK_PACKAGE_CONTACT "${HONKAROO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sound board of joke and meme sounds")
set(CPACK_PACKAGE_DESCRIPTION
    "Honkaroo plays horns, jokes and meme sounds at a tap. Its sounds come in
packs on four tabs: the packs, a fresh mix of hot sounds, favourites and
memes. A sound plays while the play button is held, loops, or starts after
a timer. A daily reminder arrives as a desktop notification.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HONKAROO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HONKAROO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are opened by path at run time, and SDL_image is opened when a picture first needs
# it (engine/render/sdl_image.h), so shlibdeps sees neither.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-image-2.0-0, fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
