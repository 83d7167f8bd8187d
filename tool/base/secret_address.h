#ifndef CAMCFG_TOOL_BASE_SECRET_ADDRESS_H
#define CAMCFG_TOOL_BASE_SECRET_ADDRESS_H

#include <string>
#include <string_view>

namespace camcfg::tool {

/// An address with what is secret in it replaced, each part that is not empty: the password of
/// "SCHEME://USER:PASSWORD@HOST", and what follows a question mark, where services take keys and tokens.
/// @param mask    what is there instead
/// @param hasKey  what follows the first name of the path is the key of a stream:
///                "rtmp://HOST/APP/KEY"
std::string withMaskedAddress(const std::string& url, std::string_view mask, bool hasKey);

}  // namespace camcfg::tool

#endif
