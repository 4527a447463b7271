#pragma once
// PNG resources of the program, decoded into bitmaps. Users hold a
// GdiPlusResource as a local for one drawing operation. UI thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/ResourceModule.h"

// Owner of one decoded bitmap; destroying the object releases it.
class CGdiPlusBitmap {
 public:
  CGdiPlusBitmap() = default;
  CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
  CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;
  virtual ~CGdiPlusBitmap() = default;

  // The decoded image (straight-alpha ARGB); null when none.
  std::unique_ptr<platform::paint::Bitmap> bitmap;
};

// One resource decoded from a private copy of its bytes. Invariant: bitmap
// is set only while buffer is held; after a failed load both are null.
class GdiPlusResource : public CGdiPlusBitmap {
 public:
  GdiPlusResource() = default;
  // Releases the bitmap, then the buffer.
  ~GdiPlusResource() override;

  // Loads resource id of the given type ("PNG") from the current resource
  // module: releases what an earlier load holds, copies the bytes and decodes
  // them. False, with nothing held, when the resource is missing, has 0
  // bytes, cannot be copied or is no decodable image; nothing is reported.
  bool Load(unsigned id, const char16_t* type);

  // Copy of the resource's bytes; null when none.
  std::unique_ptr<std::vector<std::uint8_t>> buffer;

 private:
  void Release();
};

// The module that GdiPlusResource::Load reads: the program's own resources
// unless another was installed. UI thread.
const platform::paint::ResourceModule& CurrentResourceModule();
// Installs module as the current one; nullptr restores the program's own.
// The module must outlive its use. Tests use it for resources of their own.
void SetCurrentResourceModule(const platform::paint::ResourceModule* module);
