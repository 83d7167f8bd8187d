#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "commands/groups.h"
#include "tool/media_tool_test.h"

namespace camcfg::tests {
namespace {

using testing::HasSubstr;
using testing::Not;
// In every secret of the device, and in nothing else.
constexpr char kMark[] = "Zq7";

/// The media file with a secret wherever it may hold one.
std::string mediaWithSecrets() {
  std::string media = with(kMedia, "rtmp://u:p@192.0.2.1/a", "rtmp://u:Zq7url@192.0.2.1/a/Zq7key");
  media = with(media, "rtmp://192.0.2.2/b", "rtmp://192.0.2.2/b?token=Zq7query&amp;x=Zq7more");
  media = with(media, "password=\"secret\"", "password=\"Zq7rtmp\"");
  return with(media, "Password=\"secret\"", "Password=\"Zq7phrase\"");
}

class SecretsTest : public MediaToolTest {
 protected:
  SecretsTest() {
    device.write("/factory/mpp_cfg.xml", mediaWithSecrets());
    device.write("/app/resource/language/English.xml", "<Texts><Ok Val='OK'/></Texts>");
    device.write("/presets.csv", "id,description\n3,Dock\n");
    layOut();
    device.write("/same.json", run({"export"}).out);
    device.write("/other.json",
                 with(with(run({"export", "live"}).out, "Zq7rtmp", "Zq7changed"), "9001", "9002"));
  }

  void layOut() const {
    give(mediaWithSecrets());
    writeBoth(
        with(kParameters, "    <Eth0>\n", "    <Eth0>\n        <MTU Cur=\"9\" Def=\"9\"/>\n"));
    for (const char* directory : {"/cfg0", "/cfg1"})
      device.write(directory + std::string("/preset_cfg.xml"),
                   "<PresetCfg>\n    <preset Id=\"1\" Description=\"Door\"/>\n</PresetCfg>\n");
  }

  /// Each command of the tool at least once, some of them refused.
  std::vector<Words> commandLines() const {
    const std::string root = device.hostPath();
    return {{"verify"},
            {"verify", "--resync"},
            {"verify", "--resync", "--keep-damaged", root + "/kept"},
            {"boot"},
            {"salvage"},
            {"salvage", root + "/cfg0/mpp_cfg.xml"},
            {"salvage", "/cfg0/mpp_cfg.xml", "/cfg1/mpp_cfg.xml", "--apply"},
            {"history"},
            {"history", "1"},
            {"undo"},
            {"confirm"},
            {"cancel"},
            {"run", "true"},
            {"upgrade"},
            {"upgrade", "--check-rules", "--rules", root + "/rules.json"},
            {"upgrade", "--from", root + "/old", "--rules", root + "/rules.json"},
            {"upgrade", "--from", root + "/old", "--on-conflict", "factory"},
            {"summary"},
            {"report"},
            {"schema"},
            {"export", "--changed", "--no-secrets"},
            {"import", "--json", "--mode", "merge", "--dry-run", root + "/other.json"},
            {"report", "--json"},
            {"report", "--anonymize"},
            {"report", "--files", root + "/cfg0"},
            {"report", "--compare", root + "/other.json"},
            {"report", "--anonymize", "--compare", root + "/other.json"},
            {"list"},
            {"list", "NetWork"},
            {"get", "System", "Rtsp"},
            {"set", "System", "Rtsp", "8554"},
            {"describe", "Rtsp"},
            {"find", "live"},
            {"find", "zq7"},
            {"system"},
            {"system", "http-port"},
            {"system", "https-port", "444"},
            {"system", "rtsp-port", "8554"},
            {"system", "rtsp-over-http-port", "0"},
            {"network", "cards"},
            {"network", "show", "Eth0"},
            {"network", "set", "Eth0", "IpAddr", "192.0.2.8"},
            {"network", "reset", "Eth0"},
            {"network", "hostname", "gate-2"},
            {"preset", "list"},
            {"preset", "get", "1"},
            {"preset", "set", "1", "--pan", "3"},
            {"preset", "add", "--pan", "3"},
            {"preset", "rename", "1", "Gate"},
            {"preset", "delete", "1"},
            {"preset", "export"},
            {"preset", "import", root + "/presets.csv"},
            {"stream", "sources"},
            {"stream", "caches"},
            {"stream", "cache", "0", "select", "2"},
            {"stream", "cache", "0", "default", "2"},
            {"stream", "cache", "0", "allow", "0"},
            {"stream", "cache", "0", "allow", "9"},
            {"stream", "source", "add", "3", "kind=AI", "name=in", "channel=2"},
            {"stream", "source", "set", "1", "enabled=yes"},
            {"stream", "source", "delete", "2", "--cascade"},
            {"stream", "cache", "add", "3", "name=aux", "size=2MiB", "allowed=0"},
            {"stream", "cache", "set", "0", "size=1MiB"},
            {"stream", "cache", "delete", "0"},
            {"stream", "cache", "delete", "0", "--cascade"},
            {"live", "websocket", "add", "new", "id=0"},
            {"live", "websocket", "set", "listen", "name=hear"},
            {"live", "websocket", "delete", "7"},
            {"live", "rtsp", "add", "new"},
            {"live", "rtsp", "set", "live", "name=new"},
            {"live", "rtsp", "delete", "live"},
            {"live", "rtmp", "add", "2", "url=rtmp://192.0.2.3/c/Zq7new", "password=Zq7new"},
            {"live", "rtmp", "add", "2", "password=Zq7new"},
            {"live", "rtmp", "set", "0", "password=Zq7new", "url=rtmp://u:Zq7@192.0.2.3/c/Zq7?Zq7"},
            {"live", "rtmp", "set", "0", "password=Zq7new", "video=99"},
            {"live", "rtmp", "set", "0", "pasword=Zq7new"},
            {"live", "rtmp", "set", "0", "password=Zq7new", "password=Zq7new"},
            {"live", "rtmp", "delete", "0"},
            {"live", "ndi", "add", "1"},
            {"live", "ndi", "set", "0", "groupName=studio"},
            {"live", "ndi", "delete", "0"},
            {"live", "srt", "add", "2", "mode=listener", "port=1", "password=Zq7new"},
            {"live", "srt", "set", "1", "password=Zq7new"},
            {"live", "srt", "set", "1", "password=Zq7\x01new"},
            {"live", "srt", "delete", "1"},
            {"live", "websocket"},
            {"live", "rtsp"},
            {"live", "rtmp"},
            {"live", "ndi"},
            {"live", "srt"},
            {"graph"},
            {"graph", "--format", "svg"},
            {"export", "--no-secrets"},
            {"import", root + "/same.json"},
            {"import", "--dry-run", root + "/other.json"},
            {"import", root + "/other.json"},
            {"status"},
            {"lint"},
            {"lint", "--fix", "--dry-run"},
            {"explain", "System", "Rtsp"},
            {"explain", "parameter", "System", "Rtsp"},
            {"explain", "card", "Eth0"},
            {"explain", "preset", "1"},
            {"explain", "session", "rtmp", "1"},
            {"explain", "session", "srt", "1"},
            {"explain", "session", "rtsp", "main"},
            {"diff"},
            {"diff", "--factory"},
            {"diff", root + "/other.json"},
            {"reset", "System", "Rtsp"},
            {"reset", "--all", "--dry-run"},
            {"reset", "--all", "--yes"},
            {"help", "export"},
            {"man"},
            {"complete", "bash", "camcfg explain session rtmp ", ""},
            {"complete", "zsh", "camcfg", "explain", "session", "rtmp", ""},
            {"lang", "English", "Ok"},
            {"lang", "English", "None"}};
  }

  void expectNoSecret(const Words& words) const {
    const ToolRun result = run(words);
    EXPECT_THAT(result.out + result.err, Not(HasSubstr(kMark))) << testing::PrintToString(words);
    EXPECT_NE(result.status, 2) << testing::PrintToString(words) << result.err;
  }

  /// All commands with all that the library says, after these options.
  void expectNoSecretOfAny(const Words& options, const std::function<void()>& damage) const {
    for (const Words& words : commandLines()) {
      layOut();
      damage();
      Words line = options;
      line.insert(line.end(), words.begin(), words.end());
      expectNoSecret(line);
    }
  }

  void breakMedia(const std::string& part, const std::string& other) const {
    give(with(mediaWithSecrets(), part, other));
  }

  ToolRun import(const std::string& document) const {
    device.write("/document.json", document);
    return run({"import", device.hostPath() + "/document.json"});
  }
};

bool beginsWithWords(const Words& line, const std::string& command) {
  // A word of the device's own is between the two of "stream cache ID select".
  std::string plain;
  std::string withoutThird;
  for (std::size_t i = 0; i < line.size(); ++i) {
    plain += (i == 0 ? "" : " ") + line[i];
    if (i != 2) withoutThird += (i == 0 ? "" : " ") + line[i];
  }
  return (plain + " ").find(command + " ") == 0 || (withoutThird + " ").find(command + " ") == 0;
}

TEST_F(SecretsTest, EveryCommandIsAmongThoseTried) {
  const std::vector<Words> lines = commandLines();
  for (const tool::cli::CommandGroup& group : tool::commands::allGroups())
    for (const tool::cli::Command& command : group.commands)
      // One that goes on is tried by itself.
      EXPECT_TRUE(
          !command.run || command.goesOn ||
          std::any_of(lines.begin(), lines.end(),
                      [&](const Words& line) { return beginsWithWords(line, command.name); }))
          << command.name;
}

TEST_F(SecretsTest, NoCommandPrintsOneUnasked) {
  expectNoSecretOfAny({"--verbose"}, [] {});
}

TEST_F(SecretsTest, NoCommandPrintsOneUnaskedInJson) {
  expectNoSecretOfAny({"--json"}, [] {});
}

TEST_F(SecretsTest, NoCommandPrintsOneFromAFileThatIsFaulty) {
  expectNoSecretOfAny({"--json", "--verbose"}, [this] {
    breakMedia("Id=\"0\" Enable=\"true\" url", "Enable=\"true\" url");
  });
}

TEST_F(SecretsTest, NoCommandPrintsOneFromADamagedFile) {
  expectNoSecretOfAny({"--verbose"}, [this] { breakMedia("</RTMP>", "</RTM>"); });
}

TEST_F(SecretsTest, NoCommandPrintsOneFromAMainCopyOutOfStep) {
  expectNoSecretOfAny({"--json", "--verbose"}, [this] {
    device.write(kMppBackup, with(mediaWithSecrets(), "9001", "9009"));
  });
}

TEST_F(SecretsTest, TheyArePrintedOnRequest) {
  EXPECT_THAT(run({"live", "rtmp", "--show-secrets"}).out, HasSubstr("Zq7rtmp"));
  EXPECT_THAT(run({"live", "rtmp", "--show-secrets"}).out, HasSubstr("Zq7url"));
  EXPECT_THAT(run({"live", "rtmp", "--show-secrets"}).out, HasSubstr("token=Zq7query&x=Zq7more"));
  EXPECT_THAT(run({"live", "srt", "--show-secrets"}).out, HasSubstr("Zq7phrase"));
}

TEST_F(SecretsTest, WhatFollowsAQuestionMarkInAnAddressIsMasked) {
  EXPECT_THAT(run({"live", "rtmp"}).out, HasSubstr("rtmp://192.0.2.2/b?********"));
}

TEST_F(SecretsTest, RefusedDocumentsAreNotQuoted) {
  const std::string document = run({"export", "live"}).out;
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"\"password\": \"Zq7rtmp\"", "\"password\": \"Zq7rtmp"},
      {"\"password\": \"Zq7rtmp\"", "\"password\": \"Zq7\\q\""},
      {"\"password\": \"Zq7phrase\",", "\"password\": \"Zq7phrase\""},
      {"\"username\": \"me\"", "\"password\": \"Zq7again\""},
      {"\"password\": \"Zq7phrase\"", "\"password\": [\"Zq7phrase\"]"},
      {"\"password\": \"Zq7rtmp\"", "\"passwort\": \"Zq7rtmp\""},
      {"\"password\": \"Zq7rtmp\"", "\"password\": {\"Zq7\": 1}"},
      {"\"password\": \"Zq7rtmp\"", "\"password\": \"Zq7\\u0000rtmp\""},
      {"\"url\": \"rtmp://u:Zq7url@192.0.2.1/a/Zq7key\"", "\"url\": {\"rtmp\": \"Zq7url\"}"},
      {"\"url\": \"rtmp://u:Zq7url@192.0.2.1/a/Zq7key\"",
       "\"url\": \"rtmp://u:Zq7url\\q@192.0.2.1/a\""}};
  for (const auto& [part, fault] : faults) {
    const ToolRun result = import(with(document, part, fault));
    EXPECT_EQ(result.status, 1) << fault;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr(kMark))) << fault;
  }
}

/// Files that the tool writes while nothing limits their permissions.
class PermissionsTest : public SecretsTest {
 protected:
  static constexpr mode_t kOwnersOnly = 0600;

  PermissionsTest() {
    for (const char* path : {kMpp, kMppBackup}) chmod(host(path).c_str(), kOwnersOnly);
  }

  std::string host(const std::string& path) const { return device.hostPath() + path; }

  mode_t modeOf(const std::string& path) const {
    struct stat status {};
    EXPECT_EQ(stat(host(path).c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  ToolRun runWithoutUmask(const Words& words) const {
    return run(words, [] { umask(0); });
  }
};

TEST_F(PermissionsTest, ChangedCopiesKeepTheirs) {
  EXPECT_EQ(runWithoutUmask({"import", host("/other.json")}).status, 0);
  EXPECT_EQ(modeOf(kMpp), kOwnersOnly);
  EXPECT_EQ(modeOf(kMppBackup), kOwnersOnly);
}

TEST_F(PermissionsTest, BackupThatIsMadeHasThoseOfItsMainCopy) {
  device.remove(kMppBackup);
  EXPECT_EQ(runWithoutUmask({"verify", "--resync"}).status, 0);
  EXPECT_EQ(modeOf(kMppBackup), kOwnersOnly);
}

TEST_F(PermissionsTest, MissingMainCopyIsRestoredWithThoseOfItsBackup) {
  device.write("/app/resource/defcfg/mpp_cfg.xml", kMedia);
  device.remove(kMpp);
  EXPECT_EQ(runWithoutUmask({"verify"}).status, 0);
  EXPECT_EQ(device.read(kMpp), mediaWithSecrets());
  EXPECT_EQ(modeOf(kMpp), kOwnersOnly);
}

TEST_F(PermissionsTest, DamagedCopiesThatAreRestoredKeepTheirs) {
  device.write("/app/resource/defcfg/mpp_cfg.xml", kMedia);
  for (const char* path : {kMpp, kMppBackup}) device.write(path, "<damaged");
  EXPECT_EQ(runWithoutUmask({"verify"}).status, 0);
  for (const char* path : {kMpp, kMppBackup}) {
    EXPECT_EQ(device.read(path), kMedia);
    EXPECT_EQ(modeOf(path), kOwnersOnly) << path;
  }
}

TEST_F(PermissionsTest, DamagedCopiesThatAreKeptAreTheirOwnersOnly) {
  device.write(kMpp, "<damaged Password='Zq7phrase'");
  chmod(host(kMpp).c_str(), 0644);
  EXPECT_EQ(runWithoutUmask({"verify", "--keep-damaged", host("/kept")}).status, 0);
  EXPECT_EQ(device.read("/kept/cfg0-mpp_cfg.xml"), "<damaged Password='Zq7phrase'");
  EXPECT_EQ(modeOf("/kept/cfg0-mpp_cfg.xml"), kOwnersOnly);
}

}  // namespace
}  // namespace camcfg::tests
