#pragma once
// The Carbon window of a host port and the port's origin (left, top), for
// the Mac form of the process's port hook. A file of its own, so that the
// RTAS library's plain types and Carbon's never meet in one file.
void* MacPortWindow(void* port, int* left, int* top);
