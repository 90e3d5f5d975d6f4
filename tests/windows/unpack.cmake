# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks the zip ARCHIVE into the folder FOLDER, emptied first:
#   cmake -DARCHIVE=… -DFOLDER=… -P unpack.cmake
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${FOLDER}")
