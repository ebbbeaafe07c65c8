#pragma once
// A value written by the audio thread and read by the editor thread (or the
// other way round) without a lock: every access is a relaxed atomic one.
// Reads and writes look like those of the plain value.
#include <atomic>

template <class T>
class RelaxedAtomic
{
public:
  RelaxedAtomic(T v = T()) : mV(v) {}
  RelaxedAtomic(const RelaxedAtomic& o) : mV(o.load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& o)
  {
    store(o.load());
    return *this;
  }
  RelaxedAtomic& operator=(T v)
  {
    store(v);
    return *this;
  }
  operator T() const { return load(); }

  T load() const { return mV.load(std::memory_order_relaxed); }
  void store(T v) { mV.store(v, std::memory_order_relaxed); }
  T exchange(T v) { return mV.exchange(v, std::memory_order_relaxed); }

  // Not atomic as a whole: for values with one writer at a time.
  RelaxedAtomic& operator+=(T d)
  {
    store(load() + d);
    return *this;
  }
  RelaxedAtomic& operator-=(T d)
  {
    store(load() - d);
    return *this;
  }

private:
  std::atomic<T> mV;
};
