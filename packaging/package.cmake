# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `cpack -G DEB` in a build folder (`make package`):
# zaverida_<version>_<architecture>.deb, a native package with the copyright
# file and the changelog beside the installed program.

set(ZAVERIDA_MAINTAINER "Zaverida developers <zaverida@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, name and address")

# Compresses <input> into <output> as Debian ships documentation: best
# compression, no name or time stamp, so that the package is reproducible.
function(zaverida_gzip input output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${input} ${output}
        DEPENDS ${input} VERBATIM)
    get_filename_component(name ${output} NAME)
    add_custom_target(gzip_${name} ALL DEPENDS ${output})
endfunction()

set(ZAVERIDA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zaverida)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${ZAVERIDA_DOCDIR})
zaverida_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${ZAVERIDA_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zaverida)
set(CPACK_PACKAGE_CONTACT "${ZAVERIDA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational model of carps and crucian carps competing")
set(CPACK_PACKAGE_DESCRIPTION [=[Zaverida (Заверида) is an educational program for a biology or ecology
lesson. A student sets the initial numbers of carps and crucian carps in a
pond, six coefficients of competition, reproduction and resource, and the
length of the experiment, and sees in a chart how both populations change.

The model is the Lotka-Volterra competition of two species, observed with a
noise of about 5 %. The interface is in Russian.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZAVERIDA_HOMEPAGE})
# The libraries the executable links come from dpkg-shlibdeps; among them
# libqt6gui6, which also ships the JPEG image plugin for the splash picture
# and the X11 platform plugin. Named here is what else Qt loads at run time:
# the fonts the windows are laid out for, Debian's default sans-serif font for
# Qt's own texts (without it fontconfig may answer "sans-serif" with Liberation
# Mono) and Qt's own texts' translations.
# The program reaches into Qt's private interfaces (the Wayland client's native
# objects), whose binary interface holds for one Qt version only: like Debian's
# own Qt programs, the package depends on the exact Qt it was built against, by
# the name the Qt core package provides for it (qt6-base-abi on Debian 12,
# qt6-base-private-abi on Debian 13).
function(zaverida_qt_abi_dependency result)
    get_target_property(core_library Qt6::Core LOCATION)
    execute_process(COMMAND dpkg-query -S ${core_library}
        OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(NOT failed)
        execute_process(COMMAND dpkg-query -W -f=\${Provides} ${owner} OUTPUT_VARIABLE provides ERROR_QUIET)
        string(REGEX MATCH "qt6-base(-private)?-abi \\(= [^)]+\\)" abi "${provides}")
    endif()
    if(NOT abi)
        message(FATAL_ERROR "No Qt ABI dependency for the package: no installed package provides "
            "qt6-base-abi or qt6-base-private-abi for ${core_library}")
    endif()
    set(${result} ${abi} PARENT_SCOPE)
endfunction()
zaverida_qt_abi_dependency(qt_abi)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${qt_abi}, fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
# A Wayland session without an X server that keeps windows on top needs Qt's
# Wayland platform; elsewhere the program runs on X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
