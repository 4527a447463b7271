/*
 * Creates sites with nothrow allocation, so a failed allocation returns an empty pointer.
 */
#include "skin/CCustomOccManager.h"

#include <new>

std::unique_ptr<CCustomControlSite> CCustomOccManager::CreateSite(platform::win::Window* container) {
  return std::unique_ptr<CCustomControlSite>(new (std::nothrow) CCustomControlSite(container));
}
