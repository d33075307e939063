# Include roots that make the layers true in the build: a target is given only the folders of
# src/ that it may include from, as symbolic links in a root of its own under the build tree,
# so an include of a higher layer does not compile. Roots are PUBLIC, so a target also sees the
# roots of the layers it links, which are the ones below it.
function(steadyaim_layer_includes target)
  string(REPLACE ";" "+" root_name "${ARGN}")
  string(REPLACE "/" "_" root_name "${root_name}")
  set(root ${CMAKE_BINARY_DIR}/include_roots/${root_name})
  foreach(layer IN LISTS ARGN)
    get_filename_component(parent ${root}/${layer} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${layer})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
