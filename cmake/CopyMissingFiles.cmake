# Copies each file of FROM into TO unless TO already holds a file of that
# name: the shipped settings are a first start's defaults and must never
# replace the ones the user has saved since.
file(GLOB shipped "${FROM}/*")
foreach(source IN LISTS shipped)
  get_filename_component(name "${source}" NAME)
  if(NOT EXISTS "${TO}/${name}")
    file(COPY "${source}" DESTINATION "${TO}")
  endif()
endforeach()
