# make_game_folder(DIR GAME_DIR): DIR made afresh as a copy of the game's
# folder (links to its varnholt/ and SCENARIO.111), so runs side by side each
# write their own Log.txt and states.
function(make_game_folder dir game_dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${game_dir}/varnholt ${dir}/varnholt SYMBOLIC)
  file(CREATE_LINK ${game_dir}/SCENARIO.111 ${dir}/SCENARIO.111 SYMBOLIC)
endfunction()
