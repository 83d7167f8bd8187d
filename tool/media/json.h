#ifndef CAMCFG_TOOL_MEDIA_JSON_H
#define CAMCFG_TOOL_MEDIA_JSON_H

#include "base/json.h"
#include "media/media.h"

namespace camcfg::tool::media {

/// What stands in an answer for a password that is set.
constexpr char kMaskedPassword[] = "********";

/// Whether an answer tells passwords.
enum class Secrets { Masked, Shown };

// Records as a person would write them: an array with an object for each record, switches as true
// and false, a channel that there is none of as null. An empty password stays empty; one within an
// address, "rtmp://USER:PASSWORD@HOST/", is masked as well.
Json jsonOf(const std::list<StreamSource>& sources);
Json jsonOf(const std::list<tag_CFG_WEBSOCKET_SESSION_T>& sessions);
Json jsonOf(const std::list<RtspSession>& sessions);
Json jsonOf(const std::list<tag_CFG_RTMP_SESSION_T>& targets, Secrets secrets);
Json jsonOf(const std::list<tag_CFG_NDI_SESSION_T>& instances);
Json jsonOf(const std::list<tag_CFG_SRT_INSTANCE_T>& instances, Secrets secrets);

/// A channel's number, or null where there is none.
Json channelOrNull(std::int32_t id);

}  // namespace camcfg::tool::media

#endif
