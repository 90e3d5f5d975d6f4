# SPDX-License-Identifier: GPL-3.0-or-later
# The program for Windows as one folder that runs wherever it is copied: the
# executable beside the Qt and MinGW DLLs it links, the plugins Qt loads,
# Qt's translations and the qt.conf that points Qt at them. The target
# windows_packages makes the NSIS installer and the portable zip of it in the
# build folder's packages/: zaverida-<version>-windows-x64-setup.exe and
# -windows-x64.zip.

install(TARGETS zaverida RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION plugins/styles)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION plugins/imageformats)

# GCC's and MinGW's run-time DLLs, where the compiler finds them.
set(ZAVERIDA_MINGW_DLLS)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libssp-0.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${dll} is missing: the Debian package g++-mingw-w64-x86-64-posix brings it")
    endif()
    list(APPEND ZAVERIDA_MINGW_DLLS ${path})
endforeach()
install(FILES ${ZAVERIDA_MINGW_DLLS} DESTINATION .)

# Qt's own texts (the buttons of a box, a text's menu) in the system's
# language: Debian's translations (qt6-translations-l10n).
file(GLOB ZAVERIDA_QT_TRANSLATIONS /usr/share/qt6/translations/qtbase_*.qm)
if(NOT ZAVERIDA_QT_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations are missing: install the Debian package qt6-translations-l10n")
endif()
install(FILES ${ZAVERIDA_QT_TRANSLATIONS} DESTINATION translations)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/licences.txt.in ${CMAKE_CURRENT_BINARY_DIR}/licences.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licences.txt DESTINATION .)

# The folder installed, stripped, then the installer and the zip made of it.
set(ZAVERIDA_WINDOWS_NAME zaverida-${PROJECT_VERSION}-windows-x64)
set(ZAVERIDA_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/stage/Zaverida)
set(ZAVERIDA_WINDOWS_PACKAGES ${CMAKE_BINARY_DIR}/packages)
add_custom_target(windows_packages
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZAVERIDA_WINDOWS_STAGE}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${ZAVERIDA_WINDOWS_STAGE} --strip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAVERIDA_WINDOWS_PACKAGES}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${ZAVERIDA_WINDOWS_STAGE} -DVERSION=${PROJECT_VERSION}
        -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/installer.nsi
        -DOUTPUT=${ZAVERIDA_WINDOWS_PACKAGES}/${ZAVERIDA_WINDOWS_NAME}-setup.exe
        -DWORK=${CMAKE_BINARY_DIR}/installer -P ${CMAKE_CURRENT_LIST_DIR}/make_installer.cmake
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZAVERIDA_WINDOWS_PACKAGES}/${ZAVERIDA_WINDOWS_NAME}.zip
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/stage
        ${CMAKE_COMMAND} -E tar cf ${ZAVERIDA_WINDOWS_PACKAGES}/${ZAVERIDA_WINDOWS_NAME}.zip --format=zip Zaverida
    DEPENDS zaverida
    VERBATIM)
