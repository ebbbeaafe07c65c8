#pragma once
// What the plug-in base needs of an editor object. The editor (IGraphics)
// derives from this, so the framework never depends on the editor code.
class IEditorBase
{
public:
  virtual ~IEditorBase() = default;

  // Pushes a parameter value into every control bound to the parameter,
  // directly or as an auxiliary parameter.
  virtual void SetParameterFromPlug(int paramIdx, double value, bool normalized) = 0;

  // Prepares the drawing surface once the editor is attached.
  virtual void CreateDrawBitmaps() = 0;
};
