# The Device Scan dialog, built on its own until the application library takes it in.
set(SEARCH_APP_DIR ${PROJECT_SOURCE_DIR}/src/app)
add_library(ruvi-search STATIC ${SEARCH_APP_DIR}/search.cpp ${SEARCH_APP_DIR}/search.h)
set_target_properties(ruvi-search PROPERTIES AUTOUIC_SEARCH_PATHS ${SEARCH_APP_DIR}/Layout)
target_include_directories(ruvi-search PUBLIC ${SEARCH_APP_DIR} ${CMAKE_CURRENT_BINARY_DIR}/ruvi-search_autogen/include)
target_link_libraries(ruvi-search PUBLIC ruvi-core Qt::Widgets)

add_xtest(tst_search LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_search.cpp LIBS ruvi-search ruvi-testsupport)
