# Links the common objects and SOURCES, compiled here, into `output` (a
# .js beside its .wasm, or holding it with -sSINGLE_FILE) with the link
# FLAGS; DEPENDS are further inputs.
#
# Emscripten writes its output where it is told in stages: the linker's
# module first, then the optimised one with the code that suspends a run,
# then the script. A page loaded from the folder meanwhile (a test, or a
# visitor of `make run-web`, while the tree is built again) would get half
# a file, or a module that cannot suspend and aborts at its first wait. So
# the module is linked in a folder of its own and each finished file is
# renamed into place, which a reader sees whole or not at all: the .wasm
# before the .js that loads it.
#
# Emscripten's JavaScript tools look for Debian's acorn where a Node.js
# other than Debian's does not.
function(cellview_web_module output)
  cmake_parse_arguments(ARG "" "" "SOURCES;FLAGS;DEPENDS" ${ARGN})
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    cellview_web_object(${source} object)
    list(APPEND objects ${object})
  endforeach()
  get_filename_component(output_dir ${output} DIRECTORY)
  get_filename_component(name ${output} NAME)
  string(REGEX REPLACE "\\.js$" ".wasm" wasm ${output})
  get_filename_component(wasm_name ${wasm} NAME)
  set(linking ${CMAKE_CURRENT_BINARY_DIR}/linking/${name})
  set(move_wasm)
  if(NOT "-sSINGLE_FILE" IN_LIST ARG_FLAGS)
    set(move_wasm COMMAND ${CMAKE_COMMAND} -E rename ${linking}/${wasm_name} ${wasm})
  endif()
  add_custom_command(
    OUTPUT ${output}
    BYPRODUCTS ${wasm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir} ${linking}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
            ${CELLVIEW_EMXX} ${ARG_FLAGS} ${CELLVIEW_WEB_COMMON_OBJECTS} ${objects} -o ${linking}/${name}
    ${move_wasm}
    COMMAND ${CMAKE_COMMAND} -E rename ${linking}/${name} ${output}
    DEPENDS ${CELLVIEW_WEB_COMMON_OBJECTS} cellview_web_common_objects ${objects} ${ARG_DEPENDS}
    COMMENT "Linking ${output}"
    VERBATIM)
endfunction()
