# The synthesizer's chorus and saturation effects and its settings text (the reverb and the
# effects' tables are in lirvane_rev).
target_sources(lirvane_synth_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chorus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
target_link_libraries(lirvane_synth_engine PUBLIC lirvane_rev)
