# The width-specific files of the kernels (src/util/simd_width.h).
#
# Every kernel family has a portable version, plain loops or GCC vector
# extensions built with the target's default flags, that every processor
# runs. On x86-64 the AVX2 and AVX-512F versions are added, each width's
# files in an object library of its own whose flags are set here, once, the
# same on every platform: the instruction set, never FMA (a fused
# multiply-add rounds once where the portable code rounds twice), and, where
# the assembler takes it, unaligned vector moves (MinGW's GCC may spill 32-
# and 64-byte vectors to stack slots aligned to 16 only).
#
# ORVANE_PORTABLE_ONLY builds the portable versions alone, as on a processor
# that is not x86-64.

option(ORVANE_PORTABLE_ONLY "Build only the portable kernels (no x86-64 width-specific files)" OFF)

include(CheckCXXSourceCompiles)
include(CheckCXXCompilerFlag)
check_cxx_source_compiles("#ifndef __x86_64__\n#error not x86-64\n#endif\nint main() { return 0; }"
                          ORVANE_TARGET_IS_X86_64)
if(ORVANE_TARGET_IS_X86_64 AND NOT ORVANE_PORTABLE_ONLY)
  set(ORVANE_X86_WIDTHS ON)
else()
  set(ORVANE_X86_WIDTHS OFF)
endif()
if(ORVANE_X86_WIDTHS)
  message(STATUS "Orvane kernel widths: portable, avx2, avx512")
else()
  message(STATUS "Orvane kernel widths: portable only")
endif()

# The x86-64 widths and their instruction sets.
set(ORVANE_X86_WIDTH_NAMES avx2 avx512)
set(orvane_isa_avx2 -mavx2)
set(orvane_isa_avx512 -mavx512f)

if(ORVANE_X86_WIDTHS)
  check_cxx_compiler_flag(-Wa,-muse-unaligned-vector-move ORVANE_HAVE_UNALIGNED_VECTOR_MOVE)
  target_compile_definitions(orvane_core PUBLIC ORVANE_WITH_X86_WIDTHS)
  foreach(width IN LISTS ORVANE_X86_WIDTH_NAMES)
    add_library(orvane_${width} OBJECT)
    target_include_directories(orvane_${width} PRIVATE ${PROJECT_SOURCE_DIR}/src
                                                       ${PROJECT_SOURCE_DIR}/include)
    target_compile_definitions(orvane_${width} PRIVATE ORVANE_WITH_X86_WIDTHS)
    # -mno-fma first: clang counts FMA as part of AVX-512F, so a later
    # -mno-fma would take AVX-512F away again (GCC gives the same set either
    # way). Contraction stays off regardless (-ffp-contract=off).
    target_compile_options(orvane_${width} PRIVATE -mno-fma ${orvane_isa_${width}}
      $<$<BOOL:${ORVANE_HAVE_UNALIGNED_VECTOR_MOVE}>:-Wa,-muse-unaligned-vector-move>)
    set_target_properties(orvane_${width} PROPERTIES POSITION_INDEPENDENT_CODE ON
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_sources(orvane_core PRIVATE $<TARGET_OBJECTS:orvane_${width}>)
  endforeach()
endif()

# orvane_width_sources(<width> <sources...>): the files of one x86-64 width
# (avx2 or avx512), relative to the calling directory. They define no
# function another file could share (tests/build checks it); nothing is
# built where the x86-64 widths are not.
function(orvane_width_sources width)
  if(NOT width IN_LIST ORVANE_X86_WIDTH_NAMES)
    message(FATAL_ERROR "orvane_width_sources: unknown width '${width}'")
  endif()
  if(ORVANE_X86_WIDTHS)
    target_sources(orvane_${width} PRIVATE ${ARGN})
  endif()
endfunction()
