# One replay golden (see CMakeLists.txt). -DUPDATE=1 rewrites the expected
# files from the run instead of comparing.
foreach(var REPLAY GAME_DIR SCRIPT EXPECTED OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_golden.cmake needs -D${var}=...")
  endif()
endforeach()

# A folder of its own, so goldens run side by side (each writes Log.txt).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(CREATE_LINK ${GAME_DIR}/varnholt ${OUT}/varnholt SYMBOLIC)
file(CREATE_LINK ${GAME_DIR}/SCENARIO.111 ${OUT}/SCENARIO.111 SYMBOLIC)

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
  file(COPY_FILE ${OUT}/state.txt ${EXPECTED}.state)
  file(COPY_FILE ${OUT}/hash.txt ${EXPECTED}.hash)
  foreach(checkpoint ${checkpoints})
    if(EXISTS ${OUT}/${checkpoint})
      file(COPY_FILE ${OUT}/${checkpoint} ${folder}/${checkpoint})
    endif()
  endforeach()
  message(STATUS "rewrote ${EXPECTED}.state and ${EXPECTED}.hash; look at ${OUT}/last.png")
  return()
endif()

set(same TRUE)
foreach(kind state hash)
  if(EXISTS ${EXPECTED}.${kind})
    file(READ ${EXPECTED}.${kind} expected)
  else()
    set(expected "(no ${EXPECTED}.${kind})\n")
  endif()
  file(READ ${OUT}/${kind}.txt got)
  if(NOT got STREQUAL expected)
    set(same FALSE)
    message("${kind} expected:\n${expected}${kind} of this run:\n${got}")
  endif()
endforeach()
foreach(checkpoint ${checkpoints})
  set(expected "(no ${folder}/${checkpoint})\n")
  set(got "(not written by this run)\n")
  if(EXISTS ${folder}/${checkpoint})
    file(READ ${folder}/${checkpoint} expected)
  endif()
  if(EXISTS ${OUT}/${checkpoint})
    file(READ ${OUT}/${checkpoint} got)
  endif()
  if(NOT got STREQUAL expected)
    set(same FALSE)
    message("${checkpoint} expected:\n${expected}${checkpoint} of this run:\n${got}")
  endif()
endforeach()
if(NOT same)
  message(FATAL_ERROR
    "golden ${SCRIPT} differs; its last frame is ${OUT}/last.png.\n"
    "If the new run is right, rewrite the expected files with:\n"
    "  ${CMAKE_COMMAND} -DUPDATE=1 -DREPLAY=${REPLAY} -DGAME_DIR=${GAME_DIR} -DSCRIPT=${SCRIPT}"
    " -DEXPECTED=${EXPECTED} -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
