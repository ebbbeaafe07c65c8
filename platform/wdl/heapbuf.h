#pragma once
// Growable heap buffers: bytes (WDL_HeapBuf) and typed elements (WDL_TypedBuf).
// Growth keeps the contents; shrinking keeps the storage for reuse.
#include <cstdlib>
#include <cstring>

class WDL_HeapBuf
{
public:
  explicit WDL_HeapBuf(int granularity = 4096) : mGranularity(granularity > 0 ? granularity : 1) {}
  WDL_HeapBuf(const WDL_HeapBuf&) = delete;
  WDL_HeapBuf& operator=(const WDL_HeapBuf&) = delete;
  ~WDL_HeapBuf() { std::free(mBuf); }

  void* Get() const { return mSize ? mBuf : nullptr; }
  int GetSize() const { return mSize; }

  // Sets the size in bytes; returns the buffer (null for size 0).
  void* Resize(int newSize)
  {
    if (newSize < 0) newSize = 0;
    if (newSize > mCap)
    {
      const long long want = ((long long) newSize + mGranularity - 1) / mGranularity * mGranularity;
      void* p = std::realloc(mBuf, (size_t) want);
      if (!p) std::abort();
      mBuf = p;
      mCap = (int) want;
    }
    mSize = newSize;
    return Get();
  }

  void Free()
  {
    std::free(mBuf);
    mBuf = nullptr;
    mSize = mCap = 0;
  }

private:
  void* mBuf = nullptr;
  int mSize = 0;
  int mCap = 0;
  int mGranularity;
};

template <class T>
class WDL_TypedBuf
{
public:
  T* Get() const { return (T*) mHeap.Get(); }
  int GetSize() const { return mHeap.GetSize() / (int) sizeof(T); }
  T* Resize(int n) { return (T*) mHeap.Resize((n < 0 ? 0 : n) * (int) sizeof(T)); }
  void Free() { mHeap.Free(); }

private:
  WDL_HeapBuf mHeap { 64 };
};
