# corvane_warnings: the warnings every target of the project is built with,
# errors in the builds the test command makes (CORVANE_WERROR). Only C++
# compiles take them (the Windows resource compiler knows none of them); the
# GNU-only ones are left out of the clang build that scripts/fuzz makes.
#
# Left out on purpose:
# -Wuseless-cast: the VST 2 pointer-sized integers, std::size_t and
#   std::uint64_t are the same type on some targets and not on others, so a
#   cast that one build needs is "useless" in another.
# -Wnon-virtual-dtor on Windows: COM interfaces (IUnknown and every interface
#   from the system's headers) have virtual functions and no virtual
#   destructor by design, since objects are destroyed by their own Release;
#   each class that implements one would warn. The other builds keep it.
set(corvane_cxx_warnings
  -Wall -Wextra
  -Wshadow
  $<$<NOT:$<PLATFORM_ID:Windows>>:-Wnon-virtual-dtor>
  -Woverloaded-virtual
  -Wcast-align
  -Wunused
  -Wpointer-arith
  -Wmissing-declarations
  -Wimplicit-fallthrough
  -Wnull-dereference
  -Wold-style-cast
  -Wextra-semi
  -Wsuggest-override)
set(corvane_gnu_warnings
  -Wduplicated-cond
  -Wlogical-op)
if(CORVANE_WERROR)
  list(APPEND corvane_cxx_warnings -Werror)
endif()
add_library(corvane_warnings INTERFACE)
target_compile_options(corvane_warnings INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:${corvane_cxx_warnings}>"
  "$<$<COMPILE_LANG_AND_ID:CXX,GNU>:${corvane_gnu_warnings}>")
