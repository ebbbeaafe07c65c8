/*
 * Swaps the retained formatter and plays typing. Each character is appended only when the
 * formatter accepts the longer text, and endEditing tells the delegate with a nil notification.
 */
#include "platform/mac/NSTextField.h"

void NSTextField::setFormatter(NSFormatter* formatter)
{
  if (formatter) formatter->retain();
  if (mFormatter) mFormatter->release();
  mFormatter = formatter;
}

void NSTextField::typeText(const char* text)
{
  for (const char* p = text; *p; ++p)
  {
    const std::string candidate = mText + *p;
    if (mFormatter)
    {
      NSString* partial = new NSString(candidate);
      const bool ok = mFormatter->isPartialStringValid(partial, nullptr, nullptr);
      partial->release();
      // A rejected character is skipped and later ones are still tried, e.g. "1a2" typed under a
      // digits-only formatter gives "12".
      if (!ok) continue;
    }
    mText = candidate;
  }
}

void NSTextField::endEditing()
{
  if (mDelegate) mDelegate->controlTextDidEndEditing(nullptr);
}

NSTextField::~NSTextField()
{
  if (mFormatter) mFormatter->release();
}
