# cmake -DLIBRARY=… -DSTRIP=… -DFOLDER=… -P StageNativeLibrary.cmake
# Puts the library without its debug sections into FOLDER, with its SHA-256 beside it: the jar's
# loader checks cached copies against that hash.
get_filename_component(name ${LIBRARY} NAME)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${STRIP} --strip-debug -o ${FOLDER}/${name} ${LIBRARY}
    COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${FOLDER}/${name} hash)
file(WRITE ${FOLDER}/${name}.sha256 "${hash}\n")
