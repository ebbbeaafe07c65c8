#pragma once
// Temporary files and big-endian fields for the file tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

// Named after the process too, so two runs at once keep to their own files.
inline std::string TempFile(const char* name)
{
#ifdef _WIN32
  const long pid = (long) _getpid();
#else
  const long pid = (long) getpid();
#endif
  return testing::TempDir() + "orv_extras_" + std::to_string(pid) + "_" + name;
}

// A fresh empty folder for one test, removed with everything in it.
class ScratchFolder
{
public:
  explicit ScratchFolder(const char* name) : mPath(TempFile(name))
  {
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~ScratchFolder()
  {
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const char* name) const { return mPath + "/" + name; }
  // The names of the entries, so a test sees a file it did not expect.
  std::set<std::string> Entries() const
  {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(mPath)) names.insert(e.path().filename().string());
    return names;
  }

private:
  std::string mPath;
};

inline std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
  std::vector<unsigned char> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back((unsigned char) c);
  std::fclose(f);
  return bytes;
}

inline std::string ReadFileText(const std::string& path)
{
  const std::vector<unsigned char> b = ReadFileBytes(path);
  std::string s(b.begin(), b.end());
  // Text files carry CR LF on Windows.
  for (size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
  return s;
}

inline void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty())
  {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  ASSERT_EQ(std::fclose(f), 0);
}

inline uint32_t BE32At(const std::vector<unsigned char>& b, size_t pos)
{
  return (uint32_t) b[pos] << 24 | (uint32_t) b[pos + 1] << 16 | (uint32_t) b[pos + 2] << 8 | b[pos + 3];
}

inline void SetBE32At(std::vector<unsigned char>* b, size_t pos, uint32_t v)
{
  (*b)[pos] = (unsigned char) (v >> 24);
  (*b)[pos + 1] = (unsigned char) (v >> 16);
  (*b)[pos + 2] = (unsigned char) (v >> 8);
  (*b)[pos + 3] = (unsigned char) v;
}
