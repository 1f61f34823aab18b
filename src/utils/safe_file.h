#pragma once
// Writes a whole file or nothing: the content goes to a temporary file beside the target, which replaces the
// target only once every byte is on disk. A failure leaves the old file as it was and says what failed.
// Every list file the panel exports goes through here.
#include <functional>
#include <ostream>
#include <string>

// `write` fills the stream; a stream it leaves failed counts as a failure. On failure `error` (when given)
// receives a sentence for the user naming the step and the system's reason.
bool Write_file_safely(const std::string& path, const std::function<void(std::ostream&)>& write,
                       std::string* error = nullptr);
