#pragma once
// A host's Carbon window for the RTAS embedding tests, behind plain types:
// the RTAS library's types and Carbon's cannot meet in one file.
class IGraphics;

namespace HostWindowDriver
{
// A composited host window of 800 x 600 with a 22-pixel title bar.
void* NewWindow();
void DisposeWindow(void* window);
// The window's port, as the host hands it to the plug-in, with its origin.
void* Port(void* window, int left, int top);
// A press at a point of the window's content area (below the title bar).
void PressInContent(void* window, double x, double y);
// Scripts the plug-in's bundle, whose resources folder holds the images.
void ScriptPluginBundle(const char* resourcesFolder);
} // namespace HostWindowDriver
