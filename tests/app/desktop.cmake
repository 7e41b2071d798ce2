# The window on the desktop: scale factors, themes and keys.
add_xtest(tst_scale LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scale.cpp LIBS ruvi-app)
foreach(factor "QT_SCALE_FACTOR=2" "QT_SCREEN_SCALE_FACTORS=1.5")
  string(REGEX REPLACE "[=.]" "_" suffix ${factor})
  add_test(NAME tst_scale_${suffix} COMMAND tst_scale)
  set_tests_properties(tst_scale_${suffix} PROPERTIES LABELS app TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${factor}")
endforeach()
add_xtest(tst_theme LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_theme.cpp LIBS ruvi-liverig)
add_xtest(tst_keys LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keys.cpp LIBS ruvi-liverig)
add_xtest(tst_desktopfiles LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_desktopfiles.cpp LIBS Qt::Gui)
target_compile_definitions(tst_desktopfiles PRIVATE RUVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
