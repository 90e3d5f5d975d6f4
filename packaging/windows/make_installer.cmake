# SPDX-License-Identifier: GPL-3.0-or-later
cmake_policy(VERSION 3.25)
# Makes the NSIS installer of the folder STAGE: cmake -DSTAGE=… -DVERSION=…
# -DSCRIPT=installer.nsi -DOUTPUT=…-setup.exe -DWORK=<scratch folder> -P make_installer.cmake
# The uninstaller removes exactly the files and folders installed, so that
# nothing else in a folder the user chose is touched.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(folders)
set(installs)
set(removals)
foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE / \\ windows_file ${file})
    string(REPLACE / \\ windows_folder "${folder}")
    if(folder AND NOT folder IN_LIST folders)
        string(APPEND installs "CreateDirectory \"$INSTDIR\\${windows_folder}\"\n")
    endif()
    string(APPEND installs "File \"/oname=$INSTDIR\\${windows_file}\" \"${STAGE}/${file}\"\n")
    string(APPEND removals "Delete \"$INSTDIR\\${windows_file}\"\n")
    # The folder and those it lies in, each removed once it is empty.
    while(folder AND NOT folder IN_LIST folders)
        list(APPEND folders ${folder})
        get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
endforeach()
# The deepest folder first.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE / \\ windows_folder ${folder})
    string(APPEND removals "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/installed_files.nsh "${installs}")
file(WRITE ${WORK}/removed_files.nsh "${removals}")

execute_process(COMMAND makensis -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DOUTPUT=${OUTPUT}
        -DFILES=${WORK} ${SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
