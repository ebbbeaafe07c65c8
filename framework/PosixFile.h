#pragma once
// POSIX file steps shared by the writers that replace files whole (the
// preset files, the command-line tool's outputs). Not built on Windows.
#ifndef _WIN32
#include <cstddef>
#include <string>
#include <sys/stat.h>

// Whether two stat results describe one file.
inline bool SameFile(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path a write through path reaches: symbolic links followed, also a
// dangling last one (writing through it creates its target). A descriptor's
// link (/proc/self/fd/N, reached also as /dev/fd/N or /dev/stdout), whose
// text need not lead to the file it reaches (a pipe, a socket, a deleted
// file), is not followed: target is that link, and *throughLink (when given)
// is set, since the descriptor's own file is to be written in place through
// it. False with errno set when a link cannot be read or there are too many
// (ELOOP).
bool FollowLinks(const std::string& path, std::string* target, bool* throughLink = nullptr);

// For a descriptor's link of this process (as FollowLinks leaves it, e.g.
// /proc/self/fd/3), the descriptor's number; else -1.
int OwnDescriptor(const std::string& link);

// Writes all of [data, data + size) to fd, again after EINTR, waiting where
// a non-blocking descriptor is full; false with errno set on failure (ENOSPC
// when the system writes nothing).
bool WriteAll(int fd, const void* data, size_t size);
#endif
