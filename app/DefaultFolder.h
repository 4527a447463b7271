#pragma once
// The download folder the folder screen offers first: "Drowmere" in the
// user's home folder, as an absolute path (one level below a folder that
// exists, so the one-level create of the download start can make it).
#include <string>

namespace app {

// $HOME/Drowmere, else the password database's home folder; "/Drowmere"
// when neither gives one. Any thread.
std::u16string DefaultFolder();

}  // namespace app
