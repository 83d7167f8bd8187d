#include "settings/secrets.h"

#include <algorithm>

namespace camcfg::tool::settings {
namespace {

// "SCHEME://USER:PASSWORD@HOST..." with its password masked; other addresses as they are.
std::string maskedAuthority(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(url.find('/', begin), url.size());
  const std::size_t at = url.substr(0, end).rfind('@');
  const std::size_t colon = url.find(':', begin);
  if (at == std::string::npos || at < begin || colon >= at) return url;
  return url.substr(0, colon + 1) + maskedPassword(url.substr(colon + 1, at - colon - 1)) +
         url.substr(at);
}

// With each secret replaced by what a call makes of it; null leaves it out.
Json replaced(const Json& value, const Settings& settings,
              Json (*replacement)(const Setting&, const std::string& secret)) {
  if (value.is_array()) {
    Json result = Json::array();
    for (const Json& element : value) result.push_back(replaced(element, settings, replacement));
    return result;
  }
  if (!value.is_object()) return value;
  Json result = Json::object();
  for (const auto& [name, member] : value.items()) {
    const auto setting =
        std::find_if(settings.begin(), settings.end(),
                     [&, &key = name](const Setting& each) { return key == each.member; });
    Json kept = member;
    if (setting != settings.end() && setting->inner != nullptr)
      kept = replaced(member, setting->inner->settings, replacement);
    if (setting != settings.end() && setting->masked != nullptr && member.is_string() &&
        setting->masked(member.text()) != member.text())
      kept = replacement(*setting, member.text());
    if (!kept.is_null() || member.is_null()) result[name] = kept;
  }
  return result;
}

}  // namespace

std::string maskedPassword(const std::string& password) {
  return password.empty() ? password : kMasked;
}

std::string maskedUrl(const std::string& url) {
  const std::size_t query = url.find('?');
  if (query == std::string::npos) return maskedAuthority(url);
  return maskedAuthority(url.substr(0, query)) + "?" + maskedPassword(url.substr(query + 1));
}

Json withMaskedSecrets(const Json& value, const Settings& settings) {
  return replaced(value, settings, [](const Setting& setting, const std::string& secret) {
    return Json(setting.masked(secret));
  });
}

Json withoutSecrets(const Json& value, const Settings& settings) {
  return replaced(value, settings, [](const Setting&, const std::string&) { return Json(); });
}

}  // namespace camcfg::tool::settings
