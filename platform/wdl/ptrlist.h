#pragma once
// Ordered list of pointers; the list owns nothing unless told to delete.
#include "platform/wdl/heapbuf.h"

template <class T>
class WDL_PtrList
{
public:
  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  int GetSize() const { return mList.GetSize(); }
  T* Get(int idx) const { return (idx >= 0 && idx < GetSize()) ? mList.Get()[idx] : nullptr; }
  T** GetList() const { return const_cast<T**>(mList.Get()); }
  T* GetLast() const { return Get(GetSize() - 1); }

  T* Add(T* item)
  {
    const int n = GetSize();
    mList.Resize(n + 1);
    mList.Get()[n] = item;
    return item;
  }

  // Inserts at idx; an index beyond the end appends.
  T* Insert(int idx, T* item)
  {
    const int n = GetSize();
    if (idx < 0) idx = 0;
    if (idx > n) idx = n;
    mList.Resize(n + 1);
    T** p = mList.Get();
    for (int i = n; i > idx; --i) p[i] = p[i - 1];
    p[idx] = item;
    return item;
  }

  int Find(const T* item) const
  {
    for (int i = 0; i < GetSize(); ++i)
      if (mList.Get()[i] == item) return i;
    return -1;
  }

  // Removes the entry at idx; wantDelete also deletes the item.
  void Delete(int idx, bool wantDelete = false)
  {
    const int n = GetSize();
    if (idx < 0 || idx >= n) return;
    T** p = mList.Get();
    T* item = p[idx];
    for (int i = idx; i < n - 1; ++i) p[i] = p[i + 1];
    mList.Resize(n - 1);
    if (wantDelete) delete item;
  }

  void Empty(bool wantDelete = false)
  {
    if (wantDelete)
      for (int i = GetSize() - 1; i >= 0; --i) delete mList.Get()[i];
    mList.Resize(0);
  }

  // Releases the storage as well.
  void Free() { mList.Free(); }

private:
  WDL_TypedBuf<T*> mList;
};
