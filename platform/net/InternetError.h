#pragma once
// Error numbers of the HTTP layer for transport failures. They keep the
// numbering of the Windows internet client, because the application's
// message table and its callers are written against those numbers.
#include <cstdint>

namespace platform::internet_error {

inline constexpr std::uint32_t kFirst = 12001;            // lowest number of the range
inline constexpr std::uint32_t kInternalError = 12004;    // any failure without a closer number
inline constexpr std::uint32_t kTimeout = 12002;          // connect time-out or stalled transfer
inline constexpr std::uint32_t kInvalidUrl = 12005;       // malformed URL or a scheme other than http/https
inline constexpr std::uint32_t kNameNotResolved = 12007;  // host (or proxy) name not resolved
inline constexpr std::uint32_t kCertificateError = 12055; // the server's certificate was refused
inline constexpr std::uint32_t kCannotConnect = 12029;    // connection refused or unreachable
inline constexpr std::uint32_t kConnectionAborted = 12030;  // reset, or the transfer broke off
inline constexpr std::uint32_t kInvalidServerResponse = 12152;  // not an HTTP answer
inline constexpr std::uint32_t kRedirectFailed = 12156;   // too many redirects, or one to another scheme
inline constexpr std::uint32_t kLast = 12156;             // highest number of the range

// True for a number of the range above (as opposed to a file or system error).
constexpr bool IsInternetError(std::uint32_t code) { return code >= kFirst && code <= kLast; }

}  // namespace platform::internet_error
