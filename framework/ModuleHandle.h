#pragma once
// The plug-in module's own handle, process-wide: on Windows the instance
// handle that the format's module entry (DllMain or the library's entry)
// stores, from which the editor window takes its class and image resources.
// Null until an entry stores one.
void SetPlugModuleHandle(void* module);
void* GetPlugModuleHandle();
