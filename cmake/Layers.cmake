# The layers include only downward, and the build sees to it: each library reaches headers
# through a folder of its own in the build tree that holds links to its own source folder and
# nothing else. A target therefore finds the headers of exactly the libraries it links (the
# links travel with target_link_libraries), and an include of a layer above finds no file and
# fails to compile.
#
# libsodium's header sits in the system's folder, where every target finds it, so each layer but
# the age format gets a folder of its own first in its search path whose sodium.h stops the
# compile: only app/age may use libsodium.
#
#   norvane_layer(norvane_commands app/commands)
function(norvane_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  set_target_properties(${target} PROPERTIES NORVANE_LAYER_FOLDER ${folder})
  if(NOT folder STREQUAL "app/age")
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no_sodium)
  endif()
endfunction()
