# The application shell: start-up, the main window's state and bindings, About and the icons.
add_xtest(tst_main LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_main.cpp LIBS ruvi-app ruvi-testwidgets)
add_xtest(tst_about LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_about.cpp LIBS ruvi-app)
add_xtest(tst_commandline LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_commandline.cpp LIBS ruvi-app)
add_xtest(tst_entry LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_entry.cpp LIBS ruvi-core)
target_compile_definitions(tst_entry PRIVATE RUVI_PROGRAM="$<TARGET_FILE:ruvi>")
add_dependencies(tst_entry ruvi)
# The program as main() builds it, for timing Exit from outside (this test and bench_exit).
add_executable(ruvi-exitprobe ${CMAKE_CURRENT_LIST_DIR}/exitprobe.cpp)
target_link_libraries(ruvi-exitprobe PRIVATE ruvi-app)
add_xtest(tst_exit LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_exit.cpp LIBS ruvi-simlib)
target_compile_definitions(tst_exit PRIVATE RUVI_EXITPROBE="$<TARGET_FILE:ruvi-exitprobe>")
add_dependencies(tst_exit ruvi-exitprobe)
