# The user's own folders of the program around a test run.
#   cmake -DMODE=prepare -DTEST_HOME=<folder> -P UserFolders.cmake
# makes the run's own settings (empty), cache and runtime folders in
# TEST_HOME and keeps a listing of the user's folders (every entry, with each
# file's size and content hash);
#   cmake -DMODE=check -DTEST_HOME=<folder> -P UserFolders.cmake
# fails, naming what differs, when the user's folders no longer match it.

set(listing ${TEST_HOME}/user-folders.listing)

function(list_user_folders out)
  set(lines "")
  foreach(folder $ENV{HOME}/.config/serviora $ENV{HOME}/.cache/serviora)
    if(NOT IS_DIRECTORY ${folder})
      list(APPEND lines "${folder}: none")
      continue()
    endif()
    file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
    list(SORT entries)
    list(APPEND lines "${folder}/")
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${entry})
        list(APPEND lines "${entry}/")
      else()
        file(SIZE ${entry} size)
        file(SHA256 ${entry} hash)
        list(APPEND lines "${entry} ${size} ${hash}")
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" "\n" text "${lines}")
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "prepare")
  # Settings start empty in every run, so no run reads what an earlier one
  # kept; measured caches stay.
  file(REMOVE_RECURSE ${TEST_HOME}/config)
  foreach(sub config cache runtime)
    file(MAKE_DIRECTORY ${TEST_HOME}/${sub})
  endforeach()
  # Qt and the single-instance lock accept a runtime folder only the user
  # can enter.
  file(CHMOD ${TEST_HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  list_user_folders(before)
  file(WRITE ${listing} "${before}")
elseif(MODE STREQUAL "check")
  file(READ ${listing} before)
  list_user_folders(after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "The test run changed the user's own folders.\nBefore:\n${before}\nAfter:\n${after}")
  endif()
  message(STATUS "The user's own folders of the program are as they were")
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
