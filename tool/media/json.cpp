#include "media/json.h"

namespace camcfg::tool::media {
namespace {

constexpr std::int32_t kNone = -1;

template <typename Record, typename Convert>
Json arrayOf(const std::list<Record>& records, Convert convert) {
  Json array = Json::array();
  for (const Record& record : records) array.push_back(convert(record));
  return array;
}

std::string password(const std::string& text, Secrets secrets) {
  return secrets == Secrets::Shown || text.empty() ? text : kMaskedPassword;
}

// "SCHEME://USER:PASSWORD@HOST..." with its password masked; other addresses as they are.
std::string authority(const std::string& url, Secrets secrets) {
  const std::size_t scheme = url.find("://");
  const std::size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(url.find('/', begin), url.size());
  const std::size_t at = url.substr(0, end).rfind('@');
  const std::size_t colon = url.find(':', begin);
  if (at == std::string::npos || at < begin || colon >= at) return url;
  return url.substr(0, colon + 1) + password(url.substr(colon + 1, at - colon - 1), secrets) +
         url.substr(at);
}

// Services take keys and tokens behind a question mark.
std::string address(const std::string& url, Secrets secrets) {
  const std::size_t query = url.find('?');
  if (query == std::string::npos) return authority(url, secrets);
  return authority(url.substr(0, query), secrets) + "?" + password(url.substr(query + 1), secrets);
}

const char* kindOf(const tag_CFG_STREAM_SOURCE_T& source) {
  switch (source.s32Type) {
    case CFG_STREAM_SOURCE_VENC:
      return "VENC";
    case CFG_STREAM_SOURCE_AI:
      return "AI";
    default:
      return "AENC";
  }
}

template <typename Channel>
Json namedChannel(const Channel& channel) {
  return {{"id", channel.s32Id}, {"name", channel.strName}};
}

Json streamOf(const tag_CFG_SRT_STREAM_T& stream) {
  return {{"id", stream.strId},
          {"default", stream.s32Default != 0},
          {"channels", Json(stream.lstChannel)}};
}

}  // namespace

Json channelOrNull(std::int32_t id) {
  return id == kNone ? Json() : Json(id);
}

Json jsonOf(const std::list<StreamSource>& sources) {
  return arrayOf(sources, [](const StreamSource& source) -> Json {
    return {{"id", source->s32Id},
            {"kind", kindOf(*source)},
            {"name", source->strName},
            {"channel", source->s32ChnId},
            {"enabled", source->s32Enabled != 0}};
  });
}

Json jsonOf(const std::list<tag_CFG_WEBSOCKET_SESSION_T>& sessions) {
  return arrayOf(sessions, namedChannel<tag_CFG_WEBSOCKET_SESSION_T>);
}

Json jsonOf(const std::list<RtspSession>& sessions) {
  return arrayOf(sessions, [](const RtspSession& session) -> Json {
    return {{"name", session->strName},
            {"channels", arrayOf(session->lstSubSession, namedChannel<tag_CFG_RTSP_SUBSESSION_T>)}};
  });
}

Json jsonOf(const std::list<tag_CFG_RTMP_SESSION_T>& targets, Secrets secrets) {
  return arrayOf(targets, [=](const tag_CFG_RTMP_SESSION_T& target) -> Json {
    return {{"id", target.s32Id},
            {"enabled", target.bEnable != 0},
            {"url", address(target.strUrl, secrets)},
            {"username", target.strUsername},
            {"password", password(target.strPassword, secrets)},
            {"video", channelOrNull(target.s32VideoId)},
            {"audio", channelOrNull(target.s32AudioId)}};
  });
}

Json jsonOf(const std::list<tag_CFG_NDI_SESSION_T>& instances) {
  return arrayOf(instances, [](const tag_CFG_NDI_SESSION_T& instance) -> Json {
    return {{"id", channelOrNull(instance.s32Id)},
            {"enabled", instance.bEnable != 0},
            {"discoveryServerEnabled", instance.bDiscoveryServerEnable != 0},
            {"discoveryServer", instance.strDiscoveryServer},
            {"groupName", instance.strGroupName},
            {"mainStreamName", instance.strMainStreamName},
            {"multicastEnabled", instance.bMulticastEnable != 0},
            {"multicastIp", instance.strMulticastIp},
            {"multicastNetmask", instance.strMulticastNetmask},
            {"multicastTtl", instance.s32MulticastTTL},
            {"mainVideo", channelOrNull(instance.s32MainVideoId)},
            {"subVideo", channelOrNull(instance.s32SubVideoId)},
            {"audio", channelOrNull(instance.s32AudioId)}};
  });
}

Json jsonOf(const std::list<tag_CFG_SRT_INSTANCE_T>& instances, Secrets secrets) {
  return arrayOf(instances, [=](const tag_CFG_SRT_INSTANCE_T& instance) -> Json {
    return {{"id", instance.s32Id},
            {"mode", instance.s32Mode != 0 ? "listener" : "caller"},
            {"hostname", instance.strHostname},
            {"port", instance.s32Port},
            {"aesMode", instance.s32AesMode},
            {"password", password(instance.strPassword, secrets)},
            {"latency", instance.s32Latency},
            {"streams", arrayOf(instance.lstStream, streamOf)}};
  });
}

}  // namespace camcfg::tool::media
