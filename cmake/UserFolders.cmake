# The user's own folders of the program around a test run. The tests run
# with a home folder of the run's own (TEST_HOME/home), so what the program
# would keep in a user's home lands there, not in the user's, and nothing
# another program or another run writes in the real home concerns this run.
#   cmake -DMODE=prepare -DTEST_HOME=<folder> -P UserFolders.cmake
# makes the run's own settings (empty), cache, runtime and home folders in
# TEST_HOME, the home without the program's folders;
#   cmake -DMODE=check -DTEST_HOME=<folder> -P UserFolders.cmake
# fails, naming what is there, when a test wrote the program's folders in
# that home: it would have written them in the user's.

set(home ${TEST_HOME}/home)
set(program_folders ${home}/.config/serviora ${home}/.cache/serviora)

if(MODE STREQUAL "prepare")
  # Settings start empty in every run, so no run reads what an earlier one
  # kept; measured caches stay.
  file(REMOVE_RECURSE ${TEST_HOME}/config ${program_folders})
  foreach(sub config cache runtime home)
    file(MAKE_DIRECTORY ${TEST_HOME}/${sub})
  endforeach()
  # Qt and the single-instance lock accept a runtime folder only the user
  # can enter.
  file(CHMOD ${TEST_HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
elseif(MODE STREQUAL "check")
  set(written "")
  foreach(folder IN LISTS program_folders)
    if(EXISTS ${folder})
      file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
      list(APPEND written ${folder} ${entries})
    endif()
  endforeach()
  if(written)
    list(JOIN written "\n" text)
    message(FATAL_ERROR "The test run wrote the program's folders in the user's home:\n${text}")
  endif()
  message(STATUS "The test run left the user's own folders of the program alone")
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
