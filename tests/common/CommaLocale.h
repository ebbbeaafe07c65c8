#pragma once
// Switches the numeric locale to one with a decimal comma for a scope, as a
// host may do to the whole process, and restores the previous one after.
// The set-up generates de_DE.UTF-8 on Linux; a test that finds none says so
// with a visible skip (ORV_REQUIRE_COMMA_LOCALE).
#include <clocale>
#include <cstring>
#include <string>

class ScopedCommaLocale
{
public:
  ScopedCommaLocale()
  {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    mSaved = old ? old : "C";
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252" })
      if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
      {
        mActive = true;
        return;
      }
    std::setlocale(LC_NUMERIC, mSaved.c_str());
  }
  ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, mSaved.c_str()); }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  bool Active() const { return mActive; }

private:
  std::string mSaved;
  bool mActive = false;
};

#define ORV_REQUIRE_COMMA_LOCALE(scope) \
  if (!(scope).Active()) GTEST_SKIP() << "skipped: no locale with a decimal comma on this machine"
