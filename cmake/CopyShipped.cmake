# Copies shipped files from SOURCE_DIR into DEST_DIR without undoing a user's
# edits there. SHIPPED_DIR keeps the copy last shipped: a file in DEST_DIR that
# still equals it is brought up to date, one that differs from it was edited
# and is kept as it is (with a note when the shipped one has changed since).
# Without a record (a new tree, or one whose copies were always overwritten),
# the shipped file is copied.
# Arguments: -DSOURCE_DIR= -DDEST_DIR= -DSHIPPED_DIR= -DFILES=a,b/c (relative paths).
string(REPLACE "," ";" FILES "${FILES}")
foreach(file IN LISTS FILES)
  set(source ${SOURCE_DIR}/${file})
  set(dest ${DEST_DIR}/${file})
  set(shipped ${SHIPPED_DIR}/${file})
  get_filename_component(destDir ${dest} DIRECTORY)
  get_filename_component(shippedDir ${shipped} DIRECTORY)
  file(MAKE_DIRECTORY ${destDir} ${shippedDir})
  set(update TRUE)
  if(EXISTS ${dest} AND EXISTS ${shipped})
    file(SHA256 ${dest} destHash)
    file(SHA256 ${shipped} shippedHash)
    file(SHA256 ${source} sourceHash)
    if(NOT destHash STREQUAL shippedHash)
      set(update FALSE)
      if(NOT sourceHash STREQUAL shippedHash AND NOT sourceHash STREQUAL destHash)
        message(STATUS "Kept your edited ${dest}; the shipped one, resources/${file}, has changed")
      endif()
    endif()
  endif()
  if(update)
    file(COPY_FILE ${source} ${dest} ONLY_IF_DIFFERENT)
  endif()
  file(COPY_FILE ${source} ${shipped} ONLY_IF_DIFFERENT)
endforeach()
