/*
 * Wraps a platform lock that the same thread may enter again, and pairs it with a scoped guard
 * that enters on construction and leaves on destruction.
 */
#pragma once
// Recursive mutex (critical section on Windows, pthread elsewhere) and a scoped lock.
#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

class WDL_Mutex
{
public:
  WDL_Mutex()
  {
#ifdef _WIN32
    InitializeCriticalSection(&mCs);
#else
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // With the recursive type, nested Enter calls from one thread do not deadlock; each Enter
    // still needs a matching Leave.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mMutex, &attr);
    pthread_mutexattr_destroy(&attr);
#endif
  }
  ~WDL_Mutex()
  {
#ifdef _WIN32
    DeleteCriticalSection(&mCs);
#else
    pthread_mutex_destroy(&mMutex);
#endif
  }
  // Copying would duplicate the operating system's lock object.
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;

  void Enter()
  {
#ifdef _WIN32
    EnterCriticalSection(&mCs);
#else
    pthread_mutex_lock(&mMutex);
#endif
  }
  void Leave()
  {
#ifdef _WIN32
    LeaveCriticalSection(&mCs);
#else
    pthread_mutex_unlock(&mMutex);
#endif
  }

private:
#ifdef _WIN32
  CRITICAL_SECTION mCs;
#else
  pthread_mutex_t mMutex;
#endif
};

class WDL_MutexLock
{
public:
  // A null mutex makes the guard do nothing.
  explicit WDL_MutexLock(WDL_Mutex* m) : mMutex(m) { if (mMutex) mMutex->Enter(); }
  ~WDL_MutexLock() { if (mMutex) mMutex->Leave(); }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mMutex;
};
