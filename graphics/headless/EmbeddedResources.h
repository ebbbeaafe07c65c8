#pragma once
// Image resources compiled into the binary, found by resource id. The files
// listed with orv_embed_resources() register themselves when the binary is
// loaded; tests may add their own.
#include <cstddef>

class EmbeddedResources
{
public:
  // Registers bytes (not copied; they must outlive the registry) under id.
  // A later registration of the same id replaces the earlier one.
  static void Add(int id, const unsigned char* data, size_t size);
  static void Remove(int id);
  // False when nothing is registered under id.
  static bool Find(int id, const unsigned char** data, size_t* size);

  // One static object per embedded file.
  struct Registrar
  {
    Registrar(int id, const unsigned char* data, size_t size) { Add(id, data, size); }
  };
};
