# Strict warnings for our own targets only; third-party headers come in as SYSTEM.
function(pitchblock_warnings target)
  # -Wshadow and the float-to-narrower conversions find real faults here; plain -Wconversion only
  # flags small ints turned to floats, which never are.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow -Wfloat-conversion -Wnon-virtual-dtor
    -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wduplicated-cond -Wlogical-op)
  endif()
  # GCC 12 at -O3 reports -Wrestrict inside std::string's own assign (GCC bug 105329): no fault of ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
