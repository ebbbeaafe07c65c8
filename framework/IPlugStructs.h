#pragma once
// Small records shared by the framework, the editor and the adapters.
#include "platform/wdl/ptrlist.h"
#include "platform/wdl/wdlstring.h"

// Colour as alpha, red, green, blue (0..255 each).
struct IColor
{
  int A = 0, R = 0, G = 0, B = 0;
  IColor() = default;
  IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
  bool operator!=(const IColor& o) const { return !(*this == o); }
};

const IColor kDefaultTextColor(255, 0, 0, 0);
const IColor kDefaultTextEntryBackColor(255, 255, 255, 255);
const IColor kDefaultTextEntryTextColor(255, 0, 0, 0);

// Integer rectangle in editor pixels; all four values 0 means empty.
struct IRECT
{
  int L = 0, T = 0, R = 0, B = 0;

  IRECT() = default;
  IRECT(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}

  bool Empty() const { return L == 0 && T == 0 && R == 0 && B == 0; }
  void Clear() { L = T = R = B = 0; }
  int W() const { return R - L; }
  int H() const { return B - T; }
  bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
  bool operator!=(const IRECT& o) const { return !(*this == o); }

  IRECT Union(const IRECT& o) const
  {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return IRECT(L < o.L ? L : o.L, T < o.T ? T : o.T, R > o.R ? R : o.R, B > o.B ? B : o.B);
  }

  // Not symmetric: a right edge equal to the other's left edge intersects it.
  bool Intersects(const IRECT& o) const
  {
    if (Empty() || o.Empty()) return false;
    return R >= o.L && L < o.R && B >= o.T && T < o.B;
  }

  IRECT Intersect(const IRECT& o) const
  {
    if (!Intersects(o)) return IRECT();
    return IRECT(L > o.L ? L : o.L, T > o.T ? T : o.T, R < o.R ? R : o.R, B < o.B ? B : o.B);
  }

  bool Contains(const IRECT& o) const
  {
    if (Empty() || o.Empty()) return false;
    return o.L >= L && o.R <= R && o.T >= T && o.B <= B;
  }

  bool Contains(int x, int y) const
  {
    if (Empty()) return false;
    return x >= L && x < R && y >= T && y < B;
  }
};

class IPopupMenu;

class IPopupMenuItem
{
public:
  enum Flags
  {
    kNoFlags = 0,
    kItemDisabled = 1,   // greyed, not selectable
    kItemInactive = 2,   // not selectable, not greyed
    kItemChecked = 4,    // check mark
    kItemSeparator = 8,  // separator line, text not shown
  };

  IPopupMenuItem(const char* text, int flags = kNoFlags) : mText(text), mFlags(flags) {}

  const char* GetText() const { return mText.Get(); }
  IPopupMenu* GetSubmenu() const { return mSubmenu; }
  void SetSubmenu(IPopupMenu* menu) { mSubmenu = menu; }
  int GetFlags() const { return mFlags; }
  bool GetEnabled() const { return !(mFlags & kItemDisabled); }
  bool GetChecked() const { return (mFlags & kItemChecked) != 0; }
  bool GetIsSeparator() const { return (mFlags & kItemSeparator) != 0; }
  void SetChecked(bool on) { mFlags = on ? (mFlags | kItemChecked) : (mFlags & ~kItemChecked); }

  WDL_String mText;
  IPopupMenu* mSubmenu = nullptr;  // not owned
  int mFlags = kNoFlags;
};

class IPopupMenu
{
public:
  IPopupMenu() = default;
  ~IPopupMenu() { mMenuItems.Empty(true); }
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  IPopupMenuItem* AddItem(IPopupMenuItem* item) { return mMenuItems.Add(item); }
  IPopupMenuItem* AddItem(const char* text, int flags = IPopupMenuItem::kNoFlags)
  {
    return mMenuItems.Add(new IPopupMenuItem(text, flags));
  }
  IPopupMenuItem* AddSeparator() { return AddItem("", IPopupMenuItem::kItemSeparator); }

  int GetNItems() const { return mMenuItems.GetSize(); }
  IPopupMenuItem* GetItem(int idx) const { return mMenuItems.Get(idx); }
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int idx) { mChosenItemIdx = idx; }
  int GetPrefix() const { return mPrefix; }
  // Any value other than 0..3 is ignored.
  void SetPrefix(int prefix) { if (prefix >= 0 && prefix <= 3) mPrefix = prefix; }
  bool GetMultiCheck() const { return mMultiCheck; }
  void SetMultiCheck(bool on) { mMultiCheck = on; }

  // ---- Carried only by the RTAS Windows module; defined in extras/
  // Position -1 appends; any other is clamped to 0..count, the item goes before it.
  IPopupMenuItem* AddItem(const char* text, int position, int flags);
  IPopupMenuItem* AddItem(const char* text, int position, IPopupMenu* submenu);
  IPopupMenuItem* AddItem(const char* text, IPopupMenu* submenu);
  IPopupMenuItem* AddSeparator(int position);
  // "" for an index that names no item.
  const char* ItemText(int index) const;
  bool SetItemChecked(int index, bool checked);
  void CheckOnly(int index);
  bool IsItemChecked(int index) const;

  int mPrefix = 0;           // 0 plain, 1..3 digits of numbering
  int mChosenItemIdx = -1;   // -1: nothing chosen
  bool mMultiCheck = false;
  WDL_PtrList<IPopupMenuItem> mMenuItems;  // owned
};

struct IMidiMessage
{
  int mOffset = 0;
  unsigned char mStatus = 0, mData1 = 0, mData2 = 0;

  void SetNoteOn(int noteNumber, int velocity, int offset, int channel)
  {
    mStatus = (unsigned char) (0x90 | (channel & 0x0f));
    mData1 = (unsigned char) noteNumber;
    mData2 = (unsigned char) velocity;
    mOffset = offset;
  }

  void SetNoteOff(int noteNumber, int offset, int channel)
  {
    mStatus = (unsigned char) (0x80 | (channel & 0x0f));
    mData1 = (unsigned char) noteNumber;
    mData2 = 0;
    mOffset = offset;
  }

  // ---- Carried only by the RTAS Windows module; defined in extras/
  enum Kind
  {
    kNone = 0,
    kNoteOff = 8,
    kNoteOn = 9,
    kPolyAftertouch = 10,
    kControlChange = 11,
    kProgramChange = 12,
    kChannelAftertouch = 13,
    kPitchWheel = 14,
  };
  // -1..1, centre 0.
  void SetPitchWheel(double value, int channel);
  // Value 0..1 becomes data 0..127; controller limited to 0..127.
  void SetControlChange(int controller, double value, int channel);
  void Clear();
  int GetChannel() const;
  int GetKind() const;
  int GetNoteNumber() const;
  int GetVelocity() const;
  int GetAftertouch() const;
  int GetChannelAftertouch() const;
  int GetProgram() const;
  double GetPitchWheel() const;
  int GetControllerNumber() const;
  double GetControllerValue(int controller) const;
};

struct ITransportInfo
{
  double mTempo = 120.0;
  double mSamplePos = -1.0;
  double mPPQPos = -1.0;
  double mLastBar = -1.0;
  double mCycleStart = -1.0;
  double mCycleEnd = -1.0;
  int mNumerator = 4;
  int mDenominator = 4;
  bool mTransportIsRunning = false;
  bool mTransportLoopEnabled = false;
};
