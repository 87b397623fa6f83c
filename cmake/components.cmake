# Each library sees the headers of its own folder and of the libraries it links, and no others,
# so that an include of a higher layer fails to build instead of passing unnoticed.
#
# Headers are named from the top of the tree ("solver/engine.h", "ui/shared/fonts.h"). The top
# of the tree itself is never on the include path: each library puts on it a directory of its
# own in the build tree that holds only a link to its folder (which may be a folder's folder),
# and passes it on to whoever links the library.
function(veltrum_component_headers target folder)
    set(root ${PROJECT_BINARY_DIR}/components/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
