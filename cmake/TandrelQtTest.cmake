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
endfunction()
