# One key script that a tool writes (see CMakeLists.txt): the tool writes it
# again into OUT and the test passes when that is the committed script, line
# for line. It fails when the game or the tool moved the run and the goldens
# were not rewritten, or when the tool was left behind by a change of the
# key-script format that the committed script took by hand.
foreach(var SCRIPT KIND ARGUMENT GOLDENS GAME_DIR OUT PLANNER RECORDER BUILD_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_script.cmake needs -D${var}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/game_folder.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/golden_makers.cmake)

get_filename_component(name ${SCRIPT} NAME_WE)
make_game_folder(${OUT} ${GAME_DIR})
golden_maker_command(command ${KIND} ${ARGUMENT} ${name} ${GOLDENS} ${OUT}/${name}.keys ${PLANNER} ${RECORDER})
execute_process(COMMAND ${command} WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${KIND} ${ARGUMENT} could not write ${name}.keys (status ${status}):\n${output}${errors}")
endif()

file(STRINGS ${SCRIPT} expected)
file(STRINGS ${OUT}/${name}.keys got)
list(LENGTH expected expected_count)
list(LENGTH got got_count)
set(line 0)
while(line LESS expected_count AND line LESS got_count)
  list(GET expected ${line} e)
  list(GET got ${line} g)
  if(NOT e STREQUAL g)
    break()
  endif()
  math(EXPR line "${line} + 1")
endwhile()
if(line LESS expected_count OR line LESS got_count)
  set(e "(the end)")
  set(g "(the end)")
  if(line LESS expected_count)
    list(GET expected ${line} e)
  endif()
  if(line LESS got_count)
    list(GET got ${line} g)
  endif()
  math(EXPR number "${line} + 1")
  message("${name}.keys is not what the ${KIND} writes today; the first line that differs, ${number}:\n"
          "  expected: ${e}\n  got:      ${g}\n"
          "(the whole script it writes: ${OUT}/${name}.keys). If the new run is right, rewrite every golden:\n"
          "  cmake --build ${BUILD_DIR} --target rewrite-goldens")
  message(FATAL_ERROR "${name}.keys differs from what its tool writes")
endif()
