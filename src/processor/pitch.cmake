# The audio pitch detector and the slide-flute servo link: platform-free (POSIX termios for the serial port),
# with the message storage that the detector shares with the block loop.
add_library(lirvane_pitch STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_storage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slide_flute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pitch_curves.cpp)
target_include_directories(lirvane_pitch PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(lirvane_pitch PRIVATE ${LIRVANE_WARNINGS})
target_link_libraries(lirvane_pitch PUBLIC lirvane_tuning)  # the user's alert
target_link_libraries(lirvane_core INTERFACE lirvane_pitch)
