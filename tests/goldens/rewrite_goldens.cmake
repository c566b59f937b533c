# Rewrites every golden: first the key scripts that tools write (the first
# line of such a .keys names its maker: the story planner's plan, or the fight
# recorder and the script it starts from), then every golden's expected files
# from a run of its script. On an unchanged tree it changes no file.
foreach(var REPLAY PLANNER RECORDER GAME_DIR GOLDENS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "rewrite_goldens.cmake needs -D${var}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/game_folder.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/golden_makers.cmake)

file(GLOB scripts ${GOLDENS}/*.keys)
set(planned "")
set(recorded "")
foreach(script ${scripts})
  get_filename_component(name ${script} NAME_WE)
  golden_maker(${script} kind argument)
  if(kind STREQUAL "planner")
    list(APPEND planned "${name}|${argument}")
  elseif(kind STREQUAL "recorder")
    list(APPEND recorded "${name}|${argument}")
  endif()
endforeach()

# Runs one maker in a fresh game folder; stops the rewrite when it fails.
function(run_maker what)
  make_game_folder(${OUT}/maker ${GAME_DIR})
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${OUT}/maker
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (status ${status}):\n${output}${errors}")
  endif()
  message(STATUS "${what}: done")
endfunction()

# The planner's first: the fight recorder starts from a script it may write.
foreach(kind planner recorder)
  set(entries ${planned})
  if(kind STREQUAL "recorder")
    set(entries ${recorded})
  endif()
  foreach(entry ${entries})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 argument)
    golden_maker_command(command ${kind} ${argument} ${name} ${GOLDENS} ${GOLDENS}/${name}.keys ${PLANNER} ${RECORDER})
    run_maker("${kind} ${argument} -> ${name}.keys" ${command})
  endforeach()
endforeach()

foreach(script ${scripts})
  get_filename_component(name ${script} NAME_WE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DUPDATE=1 -DREPLAY=${REPLAY} -DGAME_DIR=${GAME_DIR} -DSCRIPT=${script}
            -DEXPECTED=${GOLDENS}/${name} -DOUT=${OUT}/${name} -P ${CMAKE_CURRENT_LIST_DIR}/run_golden.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "golden ${name} failed:\n${output}${errors}")
  endif()
  message(STATUS "golden ${name}: rewritten; its last frame is ${OUT}/${name}/last.png")
endforeach()
