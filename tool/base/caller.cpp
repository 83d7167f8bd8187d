#include "base/caller.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/plain_text.h"

namespace camcfg::tool {
namespace {

// "NAME=..." is a secret if the name ends with one of these, in upper or lower case.
constexpr std::string_view kSecrets[] = {"password", "passphrase", "key"};
constexpr char kMask[] = "***";

Caller remembered;

bool namesSecret(std::string_view name) {
  for (const std::string_view secret : kSecrets)
    if (name.size() >= secret.size() &&
        isSameWord(name.substr(name.size() - secret.size()), secret))
      return true;
  return false;
}

// "rtmp://USER:PASSWORD@HOST/PATH?QUERY": a query may hold a token.
std::string withMaskedAddress(std::string word) {
  const std::size_t scheme = word.find("://");
  if (scheme == std::string::npos) return word;
  const std::size_t begin = scheme + 3;
  const std::size_t query = word.find('?', begin);
  if (query != std::string::npos) word.replace(query + 1, std::string::npos, kMask);
  const std::size_t at = word.rfind('@', word.find('/', begin));
  const std::size_t colon = word.find(':', begin);
  if (at != std::string::npos && at > begin && colon < at)
    word.replace(colon + 1, at - colon - 1, kMask);
  return word;
}

std::string masked(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string::npos || !namesSecret(std::string_view(word).substr(0, equals)))
    return withMaskedAddress(word);
  return word.substr(0, equals + 1) + kMask;
}

// As a shell takes it.
std::string asWord(const std::string& word) {
  constexpr char kPlain[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=.,:/@%*";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos) return word;
  std::string text = "'";
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

// Without "--root DIR" and "--root=DIR", up to the words of another program.
std::vector<std::string> wordsOf(int argc, const char* const* argv) {
  std::vector<std::string> words;
  bool isOurs = true;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    isOurs = isOurs && word != "--";
    if (isOurs && word == "--root")
      ++i;
    else if (!isOurs || !beginsWith(word, "--root="))
      words.push_back(asWord(masked(word)));
  }
  return words;
}

std::string callersName() {
  const char* user = std::getenv("SUDO_USER");
  if (user != nullptr && *user != '\0') return user;
  const uid_t uid = getuid();
  if (uid == 0) return "root";
  const passwd* entry = getpwuid(uid);
  return entry != nullptr ? entry->pw_name : "uid " + std::to_string(uid);
}

}  // namespace

void rememberCaller(int argc, const char* const* argv) {
  remembered = {joined(wordsOf(argc, argv), " "), callersName()};
}

const Caller& caller() {
  return remembered;
}

}  // namespace camcfg::tool
