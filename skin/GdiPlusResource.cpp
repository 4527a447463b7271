/*
 * Load finds a resource in the current module, copies its bytes into a private buffer and decodes
 * the bitmap from that copy. A file-wide module pointer, which SetCurrentResourceModule replaces,
 * decides which module Load reads.
 */
#include "skin/GdiPlusResource.h"

#include <new>

#include "res/ProgramResources.h"

namespace {

// Null means the program's own resources. Only SetCurrentResourceModule changes it.
const platform::paint::ResourceModule* g_resourceModule = nullptr;

}  // namespace

const platform::paint::ResourceModule& CurrentResourceModule() {
  return g_resourceModule != nullptr ? *g_resourceModule : res::ProgramResources();
}

void SetCurrentResourceModule(const platform::paint::ResourceModule* module) { g_resourceModule = module; }

GdiPlusResource::~GdiPlusResource() { Release(); }

void GdiPlusResource::Release() {
  bitmap.reset();
  buffer.reset();
}

bool GdiPlusResource::Load(unsigned id, const char16_t* type) {
  // Releasing first means a failed load leaves nothing over from the previous one.
  Release();
  if (type == nullptr) return false;
  const auto bytes = CurrentResourceModule().Find(id, type);
  if (!bytes || bytes->empty()) return false;
  try {
    buffer = std::make_unique<std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    bitmap = std::make_unique<platform::paint::Bitmap>(platform::paint::Bitmap::Decode(*buffer));
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  // A decode that yields a null bitmap counts as a failure. Releasing here keeps the two members
  // null together.
  if (bitmap->IsNull()) {
    Release();
    return false;
  }
  return true;
}
