# tandrel_add_qt_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable registered with ctest, run headless in a private data folder.
function(tandrel_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  tandrel_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;LC_ALL=C.UTF-8;QT_LOGGING_RULES=*.debug=false"
    TIMEOUT 300)
  tandrel_suppress_known_leaks(${name})
endfunction()

# Libraries that keep process-wide objects until exit would otherwise fail every sanitizer run. Qt's libraries
# have no frame pointers, so the leak's stack is only complete, and a suppression by Qt's frames only matches,
# with the slow unwinder.
function(tandrel_suppress_known_leaks test)
  if(TANDREL_SANITIZE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
      "ASAN_OPTIONS=fast_unwind_on_malloc=0")
  endif()
endfunction()
