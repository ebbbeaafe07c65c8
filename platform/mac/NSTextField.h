/*
 * A text field view whose text and style settings are public fields that tests read. Setters just
 * store values; the formatter is retained and the delegate is not.
 */
#pragma once
#include <string>
#include "platform/mac/NSColor.h"
#include "platform/mac/NSFormatter.h"
#include "platform/mac/NSTextFieldDelegate.h"
#include "platform/mac/NSView.h"

// Codes stored by setAlignment. mAlignment starts at -1, which none of them uses, so an unset
// alignment can be told apart.
enum { NSLeftTextAlignment = 0, NSRightTextAlignment = 1, NSCenterTextAlignment = 2 };
enum { NSLineBreakByTruncatingTail = 4 };
enum { NSFocusRingTypeNone = 1 };

class NSTextField : public NSView
{
public:
  NSString* stringValue() const { return NSString::stringWithUTF8String(mText.c_str()); }
  void setStringValue(NSString* text) { mText = text ? text->str() : std::string(); }
  // The field retains the formatter.
  void setFormatter(NSFormatter* formatter);
  NSFormatter* formatter() const { return mFormatter; }
  void setFont(const char* name, double size) { mFontName = name; mFontSize = size; }
  void setAlignment(int alignment) { mAlignment = alignment; }
  void setLineBreakMode(int mode) { mLineBreak = mode; }
  void setAllowsEditingTextAttributes(bool on) { mRichText = on; }
  void setTextColor(NSColor c) { mTextColor = c; }
  void setBackgroundColor(NSColor c) { mBackColor = c; }
  void setBordered(bool on) { mBordered = on; }
  void setFocusRingType(int type) { mFocusRing = type; }
  void setDelegate(NSTextFieldDelegate* delegate) { mDelegate = delegate; }
  NSTextFieldDelegate* delegate() const { return mDelegate; }
  // What the user does: typing (each character checked by the formatter, as
  // Cocoa does) and ending the edit.
  void typeText(const char* text);
  void endEditing();
  ~NSTextField() override;

  // mText changes through typeText and setStringValue; a nil string empties it.
  std::string mText, mFontName;
  double mFontSize = 0;
  int mAlignment = -1, mLineBreak = 0, mFocusRing = 0;
  bool mRichText = true, mBordered = true;
  NSColor mTextColor, mBackColor;

private:
  NSFormatter* mFormatter = nullptr;
  // Not retained; endEditing calls it, so it must outlive the field or be cleared.
  NSTextFieldDelegate* mDelegate = nullptr;
};
