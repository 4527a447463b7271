/*
 * Derives the default download folder from the user's home folder, with trailing slashes trimmed.
 */
#include "app/DefaultFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/text/Utf.h"

namespace app {
namespace {

std::string HomeFolder() {
  // A relative or unset HOME falls through to the password database.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

}  // namespace

std::u16string DefaultFolder() {
  std::string home = HomeFolder();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // A home of root, or none at all, gives "/Drowmere" rather than "//Drowmere".
  if (home == "/") home.clear();
  return platform::Utf8ToUtf16(home + "/Drowmere");
}

}  // namespace app
