# golden_maker(SCRIPT KIND ARGUMENT): which tool writes the key script, by its
# first line. KIND is "planner" (ARGUMENT the plan), "recorder" (ARGUMENT the
# script it starts from) or "" for a script written by hand.
function(golden_maker script kind argument)
  file(STRINGS ${script} first LIMIT_COUNT 1)
  if(first MATCHES "^# ([a-z0-9-]+): written by story_planner")
    set(${kind} planner PARENT_SCOPE)
  elseif(first MATCHES "^# Written by record_fight \\([^)]*\\) from ([A-Za-z0-9_.-]+\\.keys),")
    set(${kind} recorder PARENT_SCOPE)
  else()
    set(${kind} "" PARENT_SCOPE)
  endif()
  set(${argument} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# golden_maker_command(OUT KIND ARGUMENT NAME GOLDENS TARGET PLANNER RECORDER):
# the command that writes NAME's key script to TARGET. (No parameter is named
# as a kind: in a script, if() would read a quoted kind as that variable.)
function(golden_maker_command out kind argument name goldens target planner_program recorder_program)
  if(kind STREQUAL "planner")
    set(${out} ${planner_program} ${argument} ${target} --state-prefix ${name}. PARENT_SCOPE)
  else()
    set(${out} ${recorder_program} ${goldens}/${argument} ${target} PARENT_SCOPE)
  endif()
endfunction()
