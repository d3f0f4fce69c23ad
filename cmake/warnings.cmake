# Compiler warnings for the project's own targets. They are set per target, not globally, so
# that third-party code (the test and benchmark libraries) keeps its own flags; with
# ZERVINY_WERROR ON every warning in our code stops the build.
function(zerviny_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZERVINY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
