// UTF-8 text as code points.
#pragma once

#include <string>
#include <string_view>

namespace zorevik {

// The code points of a UTF-8 text; a malformed byte becomes U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

} // namespace zorevik
