#pragma once
// The plug-in's file chooser: JUCE's asynchronous dialog behind the system's one chooser function.
#include "utils/file_chooser.h"

// Opens an open dialog, or a save dialog that warns before overwriting, in the user's home folder. One
// dialog at a time: a new request closes the one still open, which then answers nothing.
void Choose_file_juce(File_dialog kind, const std::string& title, File_answer answer);

// Closes a dialog still open without answering; the hub calls it as it goes, so no answer reaches a hub
// that is gone and no dialog outlives the plug-in's code.
void Close_file_chooser_juce();
