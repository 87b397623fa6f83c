# veltrum_cp932_texts(TARGET table.txt header.h NAMESPACE): makes header.h (under
# ${PROJECT_BINARY_DIR}/generated/TARGET, which the target puts on its users' include path,
# so that only those who link the target see it, as with its other headers) from a
# table of fixed texts written readably, as code page 932 byte literals. The texts are thus
# written once, as a person reads them, and their bytes cannot drift from them.
find_program(VELTRUM_ICONV iconv REQUIRED)

function(veltrum_cp932_texts target table header namespace)
    set(generated "${PROJECT_BINARY_DIR}/generated/${target}")
    set(output "${generated}/${header}")
    set(script "${PROJECT_SOURCE_DIR}/cmake/writecp932texts.cmake")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${table}"
                "-DOUTPUT=${output}" "-DNAMESPACE=${namespace}" "-DICONV=${VELTRUM_ICONV}"
                -P "${script}"
        DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${table}" "${script}"
        COMMENT "Writing ${header} from ${table} in code page 932"
        VERBATIM)
    target_sources(${target} PRIVATE "${output}")
    target_include_directories(${target} PUBLIC "${generated}")
endfunction()
