# test_files: temporary directories, whole files, bank files and accounts
# for the tests and the benchmarks. No GoogleTest here, so that the
# benchmarks can link it too. Included by tests/CMakeLists.txt, and by bench/CMakeLists.txt
# in a build without the tests.
add_library(test_files STATIC ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
            ${CMAKE_CURRENT_LIST_DIR}/file_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/bank_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/system_account.cpp)
target_link_libraries(test_files PUBLIC station_exam)
target_include_directories(test_files PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
