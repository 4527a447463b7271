#pragma once
// The engine's fixed settings. Nothing configures them at run time.
#include <string_view>

inline constexpr std::string_view kUserAgent = "libtorrent/0.15.4.0";
// Peer-id prefix: "LT" version 0.15.0.0.
inline constexpr std::string_view kFingerprintName = "LT";
inline constexpr int kFingerprintVersion[4] = {0, 15, 0, 0};
// Three public DHT bootstrap routers, all on port 6881.
inline constexpr std::string_view kDhtRouters =
    "router.bittorrent.com:6881,router.utorrent.com:6881,dht.transmissionbt.com:6881";

inline constexpr int g_listenPort = 6881;            // first port; the range ends 10 above
inline constexpr std::string_view g_listenInterface;  // empty: every interface
inline constexpr int g_storageMode = 1;              // sparse allocation
inline constexpr int g_maxConnections = 50;
inline constexpr float g_shareRatio = 0.0f;
inline constexpr int g_uploadLimit = 0;              // bytes per second, 0: none
inline constexpr int g_downloadLimit = 0;

inline constexpr int kStatusIntervalMs = 500;
inline constexpr int kResumeAlertWaitSeconds = 30;
inline constexpr long long kMaxResumeFileBytes = 5'000'000;
