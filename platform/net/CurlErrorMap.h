#pragma once
// Maps a libcurl result onto the error numbers of platform/net/InternetError.h.
#include <cstdint>

namespace platform::net_detail {

// `curlCode` is a CURLcode other than CURLE_OK and CURLE_WRITE_ERROR (the
// caller reports its own write failures). `redirected` tells whether a
// redirect had been followed when the transfer failed.
std::uint32_t InternetErrorFromCurl(int curlCode, bool redirected);

}  // namespace platform::net_detail
