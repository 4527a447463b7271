#pragma once
// The program's fixed servers: where the game list and the advertisement
// list are fetched from, and the user agent each fetch sends. The metainfo
// file's URL comes from the game list and is fetched with the game list's
// user agent.

namespace app {

inline constexpr char16_t kGameListUrl[] = u"http://dl.drowmere.net/download/torrent.xml";
inline constexpr char16_t kGameListUserAgent[] = u"tavek_BTDownload";

inline constexpr char16_t kAdListUrl[] = u"http://ad.drowmere.net/autopathproxy/nerra_ad.xml";
inline constexpr char16_t kAdListUserAgent[] = u"DownlaodAdd";

}  // namespace app
