#include "settings/secrets.h"

#include <algorithm>

#include "settings/media.h"

namespace camcfg::tool::settings {
namespace {

constexpr char kMasked[] = "********";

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

bool isSecret(const Setting* setting, const Json& value) {
  return setting != nullptr && setting->masked != nullptr && value.is_string() &&
         setting->masked(value.text()) != value.text();
}

Json replaced(Json value, const Settings& settings, bool isMasked) {
  if (value.is_array())
    for (Json& element : value) element = replaced(element, settings, isMasked);
  if (!value.is_object()) return value;
  Json result = Json::object();
  for (const auto& [name, member] : value.items()) {
    const Setting* setting = settingOf(settings, name);
    if (setting != nullptr && setting->inner != nullptr)
      result[name] = replaced(member, setting->inner->settings, isMasked);
    else if (!isSecret(setting, member))
      result[name] = member;
    else if (isMasked)
      result[name] = setting->masked(member.text());
  }
  return result;
}

const Json* entryWithKey(const Json& entries, const char* key, const Json& sought) {
  for (const Json& entry : entries)
    if (entry.is_object() && entry.contains(key) && entry.at(key) == sought) return &entry;
  return nullptr;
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
  return replaced(value, settings, true);
}

Json maskedAt(const std::string& place, const Json& value) {
  for (const Table* table : mediaTables()) {
    if (!beginsWith(place, table->place)) continue;
    if (!value.is_string()) return withMaskedSecrets(value, table->settings);
    const Setting* setting = table->find(place.substr(place.rfind('.') + 1));
    return isSecret(setting, value) ? Json(setting->masked(value.text())) : value;
  }
  return value;
}

Json withoutSecrets(const Json& value, const Settings& settings) {
  return replaced(value, settings, false);
}

Json withKeptSecrets(Json entries, const Table& table, const Json& before) {
  if (!entries.is_array() || !before.is_array()) return entries;
  for (Json& entry : entries) {
    if (!entry.is_object() || !entry.contains(table.key)) continue;
    const Json* former = entryWithKey(before, table.key, entry.at(table.key));
    for (const Setting& setting : table.settings)
      if (setting.masked != nullptr && former != nullptr && !entry.contains(setting.member))
        entry[setting.member] = former->at(setting.member);
  }
  return entries;
}

}  // namespace camcfg::tool::settings
