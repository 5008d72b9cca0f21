# Read by cpack for each generator (see Packages.cmake): the components
# every package holds, and those of this generator's kind.
list(APPEND CPACK_COMPONENTS_ALL ${CPACK_BIN2DEC_${CPACK_GENERATOR}_COMPONENTS})
