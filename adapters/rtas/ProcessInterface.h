/*
 * An abstract interface of host services for the effect and editor. Implementations supply
 * reading, setting, touching and releasing controls by index, attaching the editor view, the
 * module handle, and switching resource files.
 */
#pragma once
// What the effect and the editor host need of their RTAS process.
#include <cstdint>

#include "platform/rtas/RTASTypes.h"

class EditorInterface;

class ProcessInterface
{
public:
  virtual ~ProcessInterface() = default;
  virtual ComponentResult SetControlValue(int32_t index, int32_t value) = 0;
  virtual ComponentResult GetControlValue(int32_t index, int32_t* value) = 0;
  virtual ComponentResult GetControlDefaultValue(int32_t index, int32_t* value) = 0;
  virtual void SetEditorView(EditorInterface* editor) = 0;
  virtual ComponentResult TouchControl(int32_t index) = 0;
  virtual ComponentResult ReleaseControl(int32_t index) = 0;
  virtual ComponentResult UpdateAllControls() = 0;
  virtual void* GetModuleHandle() = 0;
  virtual int16_t UseResourceFile() = 0;
  virtual void RestoreResourceFile(int16_t previous) = 0;
};
