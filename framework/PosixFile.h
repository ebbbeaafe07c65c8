#pragma once
// POSIX file steps shared by the writers that replace files whole (the
// preset files, the command-line tool's outputs). Not built on Windows.
#ifndef _WIN32
#include <cstddef>
#include <string>

// The path a write through path reaches: symbolic links followed, also a
// dangling last one (writing through it creates its target). False with
// errno set when a link cannot be read or there are too many (ELOOP).
bool FollowLinks(const std::string& path, std::string* target);

// Writes all of [data, data + size) to fd, again after EINTR; false with
// errno set on failure (ENOSPC when the system writes nothing).
bool WriteAll(int fd, const void* data, size_t size);
#endif
