#pragma once
// POSIX file steps shared by the writers that replace files whole (the
// preset files, the command-line tool's outputs). Not built on Windows.
#ifndef _WIN32
#include <cstddef>
#include <string>

// The path a write through path reaches: symbolic links followed, also a
// dangling last one (writing through it creates its target). A link whose
// text does not lead to the file the link reaches (the /proc/self/fd links
// of a pipe, a socket or a deleted file) is not followed: target is that
// link, and *throughLink (when given) is set, since the file can only be
// written in place through it. False with errno set when a link cannot be
// read or there are too many (ELOOP).
bool FollowLinks(const std::string& path, std::string* target, bool* throughLink = nullptr);

// Writes all of [data, data + size) to fd, again after EINTR; false with
// errno set on failure (ENOSPC when the system writes nothing).
bool WriteAll(int fd, const void* data, size_t size);
#endif
