#pragma once
// Whole-file reading and writing for the preset files. Both return false
// with errno set on failure.
#include <cstddef>
#include <vector>

// Largest file the readers take; larger ones are not presets of any plug-in
// built on this framework.
constexpr size_t kMaxWholeFileSize = 64u * 1024 * 1024;

// Reads a regular file of at most kMaxWholeFileSize bytes. Never waits on a
// FIFO or opens a device: a folder fails with EISDIR, any other file that is
// not a regular one with EINVAL, a larger file with EFBIG.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* out);

// Writes the file in full or not at all (text: with the platform's line
// ends). A new or regular file is written to a temporary file beside it,
// which is flushed, closed and renamed over it; an existing device or FIFO is
// written in place; a symbolic link's target is written and the link kept
// (a descriptor's link, such as /proc/self/fd/N, writes the descriptor's own
// file or pipe in place); a folder fails with EISDIR. A pipe or FIFO whose
// reader is gone fails with EPIPE, and the SIGPIPE of that write does not
// reach the process. A failure leaves every existing file as it was and
// removes only the temporary file.
bool WriteWholeFile(const char* path, const void* data, size_t size, bool text = false);
