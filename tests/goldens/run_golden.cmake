# One replay golden (see CMakeLists.txt). -DUPDATE=1 rewrites the expected
# files from the run instead of comparing.
foreach(var REPLAY GAME_DIR SCRIPT EXPECTED OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_golden.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT UPDATE AND NOT DEFINED STATE_DIFF)
  message(FATAL_ERROR "run_golden.cmake needs -DSTATE_DIFF=... to compare")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/game_folder.cmake)

make_game_folder(${OUT} ${GAME_DIR})
execute_process(
  COMMAND ${REPLAY} ${SCRIPT} --state ${OUT}/state.txt --hash-last ${OUT}/hash.txt --png-last ${OUT}/last.png
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message(STATUS "replay: ${output}${errors}")
# replay answers the game's own status (0, 1 or 255); 2 is a bad script.
if(NOT status MATCHES "^(0|1|255)$" OR NOT EXISTS ${OUT}/state.txt OR NOT EXISTS ${OUT}/hash.txt)
  message(FATAL_ERROR "replay ${SCRIPT} failed (status ${status})")
endif()

# States the script wrote on the way (`frame N state NAME.CHECK.state`), each
# compared with the file of that name beside the script.
get_filename_component(name ${EXPECTED} NAME)
get_filename_component(folder ${EXPECTED} DIRECTORY)
file(GLOB checkpoints RELATIVE ${OUT} ${OUT}/${name}.*.state)
file(GLOB expected_checkpoints RELATIVE ${folder} ${folder}/${name}.*.state)
list(APPEND checkpoints ${expected_checkpoints})
list(REMOVE_DUPLICATES checkpoints)

if(UPDATE)
  file(COPY_FILE ${OUT}/state.txt ${EXPECTED}.state ONLY_IF_DIFFERENT)
  file(COPY_FILE ${OUT}/hash.txt ${EXPECTED}.hash ONLY_IF_DIFFERENT)
  foreach(checkpoint ${checkpoints})
    if(EXISTS ${OUT}/${checkpoint})
      file(COPY_FILE ${OUT}/${checkpoint} ${folder}/${checkpoint} ONLY_IF_DIFFERENT)
    else()
      file(REMOVE ${folder}/${checkpoint})  # the script no longer writes it
    endif()
  endforeach()
  message(STATUS "rewrote ${EXPECTED}.state, .hash and its checkpoints; look at ${OUT}/last.png")
  return()
endif()

# Only what differs: the hash, then each state by its lines.
set(report "")
set(expected_hash "(no ${name}.hash)")
if(EXISTS ${EXPECTED}.hash)
  file(STRINGS ${EXPECTED}.hash expected_hash LIMIT_COUNT 1)
endif()
file(STRINGS ${OUT}/hash.txt hash LIMIT_COUNT 1)
if(NOT hash STREQUAL expected_hash)
  string(APPEND report "${name}.hash expected ${expected_hash}, got ${hash}\n")
endif()
foreach(pair "${name}.state|${OUT}/state.txt" ${checkpoints})
  if(pair MATCHES "^(.*)\\|(.*)$")
    set(label ${CMAKE_MATCH_1})
    set(got ${CMAKE_MATCH_2})
  else()
    set(label ${pair})
    set(got ${OUT}/${pair})
  endif()
  execute_process(COMMAND ${STATE_DIFF} ${folder}/${label} ${got} RESULT_VARIABLE differs OUTPUT_VARIABLE lines)
  if(NOT differs EQUAL 0)
    string(REPLACE "\n" "\n  " lines "  ${lines}")
    string(REGEX REPLACE "  $" "" lines "${lines}")
    string(APPEND report "${label}:\n${lines}")
  endif()
endforeach()
if(NOT report STREQUAL "")
  # Plain messages keep their lines; FATAL_ERROR's text would be reflowed.
  message("golden ${SCRIPT} differs; its last frame is ${OUT}/last.png\n${report}"
          "If the new run is right, rewrite every golden (the key scripts the tools write, then the expected files):\n"
          "  cmake --build ${BUILD_DIR} --target rewrite-goldens")
  message(FATAL_ERROR "golden ${SCRIPT} differs")
endif()
