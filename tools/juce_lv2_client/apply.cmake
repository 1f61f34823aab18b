# Copies Debian's juce_audio_plugin_client module into DEST and applies control_ports.patch to the copy
# (its LV2 client, turned to LF line ends first: Debian ships it with CRLF).
#   cmake -DSOURCE=<modules>/juce_audio_plugin_client -DDEST=<dir> -DPATCH=<control_ports.patch> -P apply.cmake
file(REMOVE_RECURSE "${DEST}")
file(COPY "${SOURCE}" DESTINATION "${DEST}")
set(module "${DEST}/juce_audio_plugin_client")
file(READ "${module}/LV2/juce_LV2_Client.cpp" text)
string(REPLACE "\r\n" "\n" text "${text}")
file(WRITE "${module}/LV2/juce_LV2_Client.cpp" "${text}")
execute_process(COMMAND patch --batch --forward -p1 -d "${module}" -i "${PATCH}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PATCH} does not apply to ${SOURCE}")
endif()
# The build's rule checks this file, which the copy left with Debian's date.
file(TOUCH "${module}/juce_audio_plugin_client_LV2.cpp")
