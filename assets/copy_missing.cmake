# Copies the shipped text files of SRC into DST, keeping any copy that already exists there.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.ini ${SRC}/*.rst ${SRC}/*.crs ${SRC}/*.tms ${SRC}/*.rtf)
foreach(f ${files})
  if(NOT EXISTS ${DST}/${f})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f})
  endif()
endforeach()
