#pragma once
// Buttons and modifier keys of one mouse event, filled by the platform window.
struct IMouseState
{
  bool left = false, right = false;
  bool shift = false, ctrl = false, alt = false;

  IMouseState() = default;
  IMouseState(bool l, bool r, bool s, bool c, bool a) : left(l), right(r), shift(s), ctrl(c), alt(a) {}
};
