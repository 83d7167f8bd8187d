#include <sys/resource.h>
#include <unistd.h>

#include "tool/media_tool_test.h"
#include "tool/sample_test.h"

namespace camcfg::tests {
namespace {

constexpr char kExportedMedia[] = R"({
  "version": 1,
  "stream": {
    "sources": [
      {"id": 0, "kind": "VENC", "name": "main", "channel": 0, "enabled": true},
      {"id": 1, "kind": "AENC", "name": "mic", "channel": 3, "enabled": false},
      {"id": 2, "kind": "AI", "name": "line", "channel": 1, "enabled": true}
    ],
    "caches": [
      {"id": 0, "name": "program", "size": {"value": 8, "unit": "MB"}, "allowed": [0, 2], "default": 0},
      {"id": 7, "name": "audio", "size": {"value": 192000, "unit": "B"}, "allowed": [1, 2], "default": 2}
    ]
  },
  "live": {
    "websocket": [
      {"id": 7, "name": "listen"}
    ],
    "rtsp": [
      {"name": "live", "channels": [{"id": 0, "name": "video"}, {"id": 7, "name": "audio"}]},
      {"name": "empty", "channels": []}
    ],
    "rtmp": [
      {
        "id": 0,
        "enabled": true,
        "url": "rtmp://u:p@192.0.2.1/a",
        "username": "me",
        "password": "secret",
        "video": 0,
        "audio": null
      },
      {
        "id": 1,
        "enabled": false,
        "url": "rtmp://192.0.2.2/b",
        "username": "",
        "password": "",
        "video": null,
        "audio": null
      }
    ],
    "ndi": [
      {
        "id": 0,
        "enabled": true,
        "discoveryServerEnabled": true,
        "discoveryServer": "192.0.2.3",
        "groupName": "public",
        "mainStreamName": "One",
        "multicastEnabled": false,
        "multicastIp": "239.255.0.0",
        "multicastNetmask": "255.255.0.0",
        "multicastTtl": 4,
        "mainVideo": 0,
        "subVideo": null,
        "audio": null
      }
    ],
    "srt": [
      {
        "id": 0,
        "mode": "listener",
        "hostname": null,
        "port": 9000,
        "aesMode": 0,
        "password": "",
        "latency": 120,
        "streams": [
          {"id": "program", "default": true, "channels": [0, 7]},
          {"id": "quiet", "default": false, "channels": []}
        ]
      },
      {
        "id": 1,
        "mode": "caller",
        "hostname": "example.com",
        "port": 9001,
        "aesMode": 1,
        "password": "secret",
        "latency": 20,
        "streams": []
      }
    ]
  }
}
)";

constexpr char kClearNotes[] =
    "camcfg: export: note: live.rtmp holds passwords in clear; '--no-secrets' leaves them out\n"
    "camcfg: export: note: live.srt holds passwords in clear; '--no-secrets' leaves them out\n";
constexpr char kNothingChanged[] = "camcfg: import: nothing was changed\n";

class ExchangeTest : public MediaToolTest {
 protected:
  std::string exported(const std::vector<std::string>& sections) const {
    std::vector<std::string> words = {"export"};
    words.insert(words.end(), sections.begin(), sections.end());
    return run(words).out;
  }
  ToolRun import(const std::string& document, std::vector<std::string> options = {}) const {
    device.write("/document.json", document);
    options.insert(options.begin(), {"import", device.hostPath() + "/document.json"});
    return run(options);
  }
  /// Imports what must be refused for these faults, all of them, and change nothing.
  void expectFaults(const std::string& document, const std::vector<std::string>& faults) const {
    const std::string former = device.read(kMpp);
    std::string lines;
    for (const std::string& fault : faults) lines += "camcfg: import: " + fault + "\n";
    EXPECT_EQ(import(document), (ToolRun{1, "", lines + kNothingChanged})) << document;
    expectBoth(former);
  }
  void expectRefusal(const std::string& document, const std::string& refusal) const {
    EXPECT_EQ(import(document), (ToolRun{1, "", "camcfg: import: " + refusal + "\n"}));
  }
  /// The reason is in the words of the JSON library, which change with its version.
  void expectNoJson(const std::string& document, const std::string& place) const {
    const ToolRun result = import(document);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, testing::MatchesRegex("camcfg: import: " + place + ": [a-z][^\n]+\n"));
  }
};

std::string section(const std::string& group, const std::string& name, const std::string& value) {
  return "{\"version\": 1, \"" + group + "\": {\"" + name + "\": " + value + "}}";
}

TEST_F(ExchangeTest, ExportPrintsSectionsAsAPersonWouldWriteThem) {
  EXPECT_EQ(run({"export", "stream", "live"}), (ToolRun{0, kExportedMedia, kClearNotes}));
}

TEST_F(ExchangeTest, ExportTakesSingleSections) {
  EXPECT_EQ(run({"export", "live.websocket"}), (ToolRun{0,
                                                        "{\n"
                                                        "  \"version\": 1,\n"
                                                        "  \"live\": {\n"
                                                        "    \"websocket\": [\n"
                                                        "      {\"id\": 7, \"name\": \"listen\"}\n"
                                                        "    ]\n"
                                                        "  }\n"
                                                        "}\n",
                                                        ""}));
}

TEST_F(ExchangeTest, ExportWithoutSecretsLeavesPasswordsOutAndAddressesThatHoldOne) {
  const ToolRun result = run({"export", "live", "--no-secrets"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("secret")));
  EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("u:p")));
  EXPECT_THAT(result.out, testing::HasSubstr("rtmp://192.0.2.2/b"));
}

TEST_F(ExchangeTest, ExportSaysWhatAnImportWouldRefuse) {
  giveWith("Port=\"9001\"", "Port=\"0\"");
  EXPECT_THAT(run({"export", "live.srt"}).err,
              testing::StartsWith("camcfg: export: note: live.srt[1].port: 0 is outside 1..65535; "
                                  "the nearest permitted is 1; "
                                  "an import will refuse it on a device that does not have it\n"));
}

TEST_F(ExchangeTest, ExportOfADamagedSectionNamesItsLine) {
  giveWith("<Channel Id=\"7\" Name=\"listen\"/>", "<Channel Id=\"7\"/>");
  const ToolRun result = run({"export"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, testing::HasSubstr("/cfg0/mpp_cfg.xml:21: Attr `Name` is required"));
}

TEST_F(ExchangeTest, ImportOfAnExportWritesNothing) {
  const std::string document = exported({"stream", "live"});
  device.remove(kMppBackup);
  EXPECT_EQ(import(document), (ToolRun{0, "nothing differs from the device\n", ""}));
  EXPECT_EQ(device.read(kMpp), kMedia);
  EXPECT_FALSE(device.exists(kMppBackup));
}

TEST_F(ExchangeTest, ImportOfAnExportWithoutSecretsChangesNothing) {
  EXPECT_EQ(import(run({"export", "live", "--no-secrets"}).out),
            (ToolRun{0, "nothing differs from the device\n", ""}));
  expectBoth(kMedia);
}

TEST_F(ExchangeTest, ImportOfAnExportChangesNothingEvenWhereItWouldBeRefusedOtherwise) {
  giveWith("Port=\"9001\"", "Port=\"0\"");
  EXPECT_EQ(import(exported({"live"})), (ToolRun{0, "nothing differs from the device\n", ""}));
}

TEST_F(ExchangeTest, ImportRestoresAFileAttributeForAttribute) {
  const std::string document = exported({"stream", "live"});
  ASSERT_EQ(import("{\"version\": 1, \"stream\": {\"sources\": []}, "
                   "\"live\": {\"websocket\": [], \"rtsp\": [], "
                   "\"rtmp\": [], \"ndi\": [], \"srt\": []}}",
                   {"--force"})
                .status,
            0);
  EXPECT_EQ(import(section("live", "srt", "[]")).status, 0);
  EXPECT_EQ(import(document, {"--force"}).status, 0);
  expectBoth(kMedia);
}

TEST_F(ExchangeTest, DryRunShowsWhatWouldChangeAndWritesNothing) {
  const std::string document = with(exported({"live.srt"}), "9001", "9002");
  EXPECT_EQ(import(document, {"--dry-run"}), (ToolRun{0,
                                                      "PLACE             BEFORE  AFTER\n"
                                                      "live.srt[1].port  9001    9002\n"
                                                      "nothing was written\n",
                                                      ""}));
  expectBoth(kMedia);
}

TEST_F(ExchangeTest, ImportShowsWhatItChangedAndWritesOnlyThat) {
  const std::string document = with(exported({"live"}), "9001", "9002");
  EXPECT_EQ(import(document), (ToolRun{0,
                                       "PLACE             BEFORE  AFTER\n"
                                       "live.srt[1].port  9001    9002\n",
                                       ""}));
  expectBoth(with(kMedia, "9001", "9002"));
}

TEST_F(ExchangeTest, ImportInJsonShowsChangesAndWhatWasWritten) {
  const std::string document = with(exported({"live.srt"}), "9001", "9002");
  EXPECT_EQ(import(document, {"--json"}), (ToolRun{0,
                                                   "{\n"
                                                   "  \"changed\": true,\n"
                                                   "  \"mode\": \"replace\",\n"
                                                   "  \"dryRun\": false,\n"
                                                   "  \"changes\": [\n"
                                                   "    {\n"
                                                   "      \"place\": \"live.srt[1].port\",\n"
                                                   "      \"before\": 9001,\n"
                                                   "      \"after\": 9002\n"
                                                   "    }\n"
                                                   "  ],\n"
                                                   "  \"faults\": [],\n"
                                                   "  \"findings\": [],\n"
                                                   "  \"written\": [\n"
                                                   "    \"live.srt\"\n"
                                                   "  ],\n"
                                                   "  \"notWritten\": []\n"
                                                   "}\n",
                                                   ""}));
}

TEST_F(ExchangeTest, ImportReadsStandardInput) {
  const std::string document = with(exported({"live.srt"}), "9001", "9002");
  device.write("/document.json", document);
  const auto redirect = [&] {
    if (std::freopen((device.hostPath() + "/document.json").c_str(), "r", stdin) == nullptr)
      _exit(99);
  };
  EXPECT_EQ(run({"import", "-"}, redirect).status, 0);
  expectBoth(with(kMedia, "9001", "9002"));
}

TEST_F(ExchangeTest, RtmpTargetsAreReallySaved) {
  const std::string document = with(exported({"live.rtmp"}), "192.0.2.2/b", "192.0.2.9/c");
  EXPECT_EQ(import(document).status, 0);
  expectBoth(with(kMedia, "192.0.2.2/b", "192.0.2.9/c"));
}

TEST_F(ExchangeTest, NdiInstancesKeepTheDiscoverySwitchUnderTheNameThatIsRead) {
  const std::string document = with(exported({"live.ndi"}), "\"One\"", "\"Two\"");
  EXPECT_EQ(import(document).status, 0);
  expectBoth(with(kMedia, "\"One\"", "\"Two\""));
}

TEST_F(ExchangeTest, SecretsAreMaskedInTheTable) {
  std::string document = with(exported({"live"}), "u:p@", "u:q@");
  document = with(document, "\"password\": \"secret\"", "\"password\": \"other\"");
  EXPECT_EQ(import(document, {"--dry-run"}),
            (ToolRun{0,
                     "PLACE                  BEFORE                         AFTER\n"
                     "live.rtmp[0].url       rtmp://u:********@192.0.2.1/a  "
                     "rtmp://u:********@192.0.2.1/a\n"
                     "live.rtmp[0].password  ********                       ********\n"
                     "nothing was written\n",
                     ""}));
  EXPECT_THAT(import(document, {"--dry-run", "--show-secrets"}).out,
              testing::HasSubstr("live.rtmp[0].password  secret                  other\n"));
}

TEST_F(ExchangeTest, PasswordsThatAreLeftOutStayAsTheyAre) {
  const std::string document =
      section("live", "srt",
              R"([{"id": 1, "mode": "caller", "hostname": "h", "port": 1, "aesMode": 0,
                   "latency": 0, "streams": []},
                  {"id": 5, "mode": "listener", "port": 2, "aesMode": 0, "latency": 0,
                   "streams": []}])");
  EXPECT_EQ(import(document).status, 0);
  EXPECT_THAT(
      device.read(kMpp),
      testing::HasSubstr("    <SRT>\n"
                         "        <Instance Id=\"1\" Mode=\"Caller\" Hostname=\"h\" Port=\"1\" "
                         "Password=\"secret\" Latency=\"0\"/>\n"
                         "        <Instance Id=\"5\" Mode=\"Listener\" Port=\"2\" Latency=\"0\"/>\n"
                         "    </SRT>\n"));
}

TEST_F(ExchangeTest, WhatARewrittenSectionLosesIsReported) {
  giveWith("<Instance Id=\"0\" Mode=\"Listener\"",
           "<!-- in -->\n        <Instance Id=\"0\" Mode=\"Listener\" Hostname=\"x\"");
  giveWith("<Target Id=\"1\" Enable=\"false\"", "<Target Id=\"1\" Note=\"n\" Enable=\"false\"");
  std::string document = with(exported({"live"}), "9001", "9002");
  document = with(document, "rtmp://192.0.2.2/b", "rtmp://192.0.2.2/c");
  EXPECT_EQ(import(document, {"--dry-run"}).err,
            "camcfg: import: note: live.rtmp is rewritten without \"Note\" of <Target> at line "
            "34\n"
            "camcfg: import: note: live.srt is rewritten without the comment at line 42, "
            "\"Hostname\" of the listener at line 43\n");
}

TEST_F(ExchangeTest, EnableMarksOfRewrittenCachesAreReportedAsLost) {
  giveWith("<AllowedStreamSource Id=\"2\"/>", "<AllowedStreamSource Id=\"2\" Enable=\"1\"/>");
  const std::string document = with(exported({"stream.caches"}), "192000", "96000");
  EXPECT_EQ(import(document).err,
            "camcfg: import: note: all caches are rewritten without \"Enable\" of "
            "<AllowedStreamSource> at line 10\n");
}

TEST_F(ExchangeTest, TextThatIsNoJsonIsRefusedWithLineAndColumn) {
  expectNoJson("{\n  \"version\": 1,\n  oops\n}", "line 3, column 3");
  expectNoJson("", "line 1, column 1");
  expectNoJson("{\"version\": 1e999}", "line 1, column 17");
}

TEST_F(ExchangeTest, NestingWithoutEndIsRefused) {
  expectRefusal(std::string(100000, '['), "it is nested deeper than 32 levels");
}

TEST_F(ExchangeTest, NameWithoutEndIsCutInTheMessage) {
  const ToolRun result = import("{\"version\": 1, \"" + std::string(1000000, 'x') + "\": 0}");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "camcfg: import: " + std::string(120, 'x') +
                            "...: there is no such member\n" + kNothingChanged);
}

TEST_F(ExchangeTest, MemberThatOccursTwiceIsAFault) {
  expectFaults(R"({"version": 1, "version": 1, "live": {"websocket": [{"id": 1, "name": "a"},
                   {"id": 2, "name": "a", "name": "b"}]}})",
               {"version: it occurs here twice", "live.websocket[1].name: it occurs here twice"});
}

TEST_F(ExchangeTest, FrameOfTheDocumentIsChecked) {
  expectFaults("[]", {"document: it must be an object, not an array"});
  expectFaults("{}", {"version: it is missing"});
  expectFaults("{\"version\": 2}", {"version: only version 1 is supported"});
  expectFaults(
      "{\"version\": 1, \"liv\": {}, \"stream\": 5, \"live\": {\"srt\": {}}}",
      {"liv: there is no such member; did you mean 'live'?", "stream: it must be an object, not 5",
       "live.srt: it must be an array, not an "
       "object"});
}

struct Refused {
  const char* group;
  const char* section;
  const char* value;
  std::vector<std::string> faults;
};

const Refused kRefused[] = {
    {"stream",
     "sources",
     R"([{"id": 30, "kind": "VIDEO", "name": 5, "channel": -1,
                              "enabled": 1}, 7])",
     {"stream.sources[0].id: 30 is outside 0..29; the nearest permitted is 29",
      "stream.sources[0].kind: it must be one of \"VENC\", \"AI\", \"AENC\"",
      "stream.sources[0].name: it must be a text, not 5",
      "stream.sources[0].channel: -1 is not an id; it stands for none",
      "stream.sources[0].enabled: it must be true or false, not 1",
      "stream.sources[1]: it must be an object, not 7"}},
    {"stream",
     "sources",
     R"([{"id": 1, "kind": "AI", "name": "a", "channel": 2147483648,
                              "enabled": true}, {"id": 1.5}, {"id": 1}])",
     {"stream.sources[0].channel: 2147483648 is outside -2147483648..2147483647; the nearest "
      "permitted is 2147483647",
      "stream.sources[1].id: 1.5 is not a whole number", "stream.sources[1].kind: it is missing",
      "stream.sources[1].name: it is missing", "stream.sources[1].channel: it is missing",
      "stream.sources[1].enabled: it is missing", "stream.sources[2].kind: it is missing",
      "stream.sources[2].name: it is missing", "stream.sources[2].channel: it is missing",
      "stream.sources[2].enabled: it is missing",
      "stream.sources[2].id: there is another one with this id"}},
    {"stream",
     "caches",
     R"([{"id": 0, "name": "", "size": {"value": 2048, "unit": "MB"},
                             "allowed": [], "default": 0}])",
     {"stream.caches[0].size: it is 2 GiB or more, which the library cannot count",
      "stream.caches[0].allowed: a cache must allow one source at least"}},
    {"stream",
     "caches",
     R"([{"id": 0, "name": "", "size": {"value": 1, "unit": "GB"},
                             "allowed": [0, 30, 0], "default": 0}])",
     {"stream.caches[0].size.unit: it must be one of \"B\", \"KB\", \"MB\"",
      "stream.caches[0].allowed[1]: 30 is outside 0..29; the nearest permitted is 29",
      "stream.caches[0].allowed[2]: it occurs here twice"}},
    {"stream",
     "caches",
     R"([{"id": 0, "name": "", "size": {"value": 2047, "unit": "MB"},
                             "allowed": [2], "default": 0}])",
     {"stream.caches[0].default: source 0 is not among the allowed ones"}},
    {"stream",
     "caches",
     R"([{"id": 0, "name": "", "size": {"value": 0, "unit": "B"},
                             "allowed": [5], "default": 5}])",
     {"stream.caches[0].default: there is no stream source 5"}},
    {"live",
     "websocket",
     R"([{"id": 1, "name": "a\u0000b", "nam": 1}])",
     {"live.websocket[0].nam: there is no such member; did you mean 'name'?",
      "live.websocket[0].name: it has a control character, which a file cannot hold"}},
    {"live",
     "rtsp",
     R"([{"name": "a", "channels": [{"id": 1, "name": "v"},
                         {"id": 1, "name": "w"}]}])",
     {"live.rtsp[0].channels[1].id: there is another one with this id"}},
    {"live",
     "rtmp",
     R"([{"id": 9, "enabled": true, "username": "", "video": -1}])",
     {"live.rtmp[0].url: it is missing",
      "live.rtmp[0].video: -1 is not an id; it stands for none"}},
    {"live",
     "srt",
     R"([{"id": 0, "mode": "listener", "hostname": "h", "port": 70000,
                        "aesMode": -1, "latency": 20, "streams": []},
                       {"id": 1, "mode": "rendezvous", "port": 0, "aesMode": 0, "latency": 20,
                        "streams": null}])",
     {"live.srt[0].port: 70000 is outside 1..65535; the nearest permitted is 65535",
      "live.srt[0].aesMode: -1 is outside 0..2147483647; the nearest permitted is 0",
      "live.srt[1].mode: it must be one of \"caller\", \"listener\"",
      "live.srt[1].port: 0 is outside 1..65535; the nearest permitted is 1",
      "live.srt[1].streams: it must be an array, not null"}},
    {"live",
     "srt",
     R"([{"id": 0, "mode": "listener", "hostname": "h", "port": 1, "aesMode": 0,
                        "latency": 20, "streams": []},
                       {"id": 1, "mode": "caller", "port": 1, "aesMode": 0, "latency": 20,
                        "streams": []}])",
     {"live.srt[0].hostname: a listener calls no host",
      "live.srt[1]: a caller must have a hostname"}},
};

TEST_F(ExchangeTest, EveryFaultIsReportedWithItsPlaceAndNothingIsWritten) {
  for (const Refused& refused : kRefused)
    expectFaults(section(refused.group, refused.section, refused.value), refused.faults);
}

TEST_F(ExchangeTest, OneFaultKeepsAllSectionsFromBeingWritten) {
  std::string document = with(exported({"stream", "live"}), "\"listen\"", "\"heard\"");
  expectFaults(with(document, "9001", "0"),
               {"live.srt[1].port: 0 is outside 1..65535; the nearest permitted is 1"});
}

TEST_F(ExchangeTest, DefaultSourceMayBeOneOfTheSameDocument) {
  std::string document = exported({"stream"});
  document = with(document, "\"id\": 2, \"kind\"", "\"id\": 5, \"kind\"");
  document = with(document, "[1, 2], \"default\": 2", "[1, 5], \"default\": 5");
  EXPECT_EQ(import(document).status, 0);
  std::string expected = with(kMedia, "<AI Id=\"2\"", "<AI Id=\"5\"");
  expected = with(expected, "<AllowedStreamSource Id=\"2\" Default",
                  "<AllowedStreamSource Id=\"5\" Default");
  expectBoth(expected);
}

constexpr char kFormerPresets[] =
    "<PresetCfg>\n"
    "    <preset Id=\"0\" Description=\"Home\" PanPos=\"0\" TiltPos=\"0\" ZoomPos=\"0\" "
    "FocusPos=\"0\" FocusMode=\"0\"/>\n"
    "    <preset Id=\"3\" Description=\"Door\" PanPos=\"-5\" TiltPos=\"1\" ZoomPos=\"2\" "
    "FocusPos=\"3\" FocusMode=\"1\"/>\n"
    "</PresetCfg>\n";

constexpr char kDevice[] =
    "<System>\n"
    "    <Language Cur=\"English\" Def=\"English\" OptTxt=\"English,German\"/>\n"
    "    <DeviceAttr DeviceName=\"North Gate\" DeviceModel=\"E4\"/>\n"
    "    <Rtsp Cur=\"554\" Def=\"554\" Min=\"1\" Max=\"65535\" Step=\"1\"/>\n"
    "</System>\n"
    "\n"
    "<NetWork Hostname=\"gate\">\n"
    "    <Lan0>\n"
    "        <Enable Cur=\"On\" Def=\"On\"/>\n"
    "        <Speed Cur=\"100M\" Def=\"100M\"/>\n"
    "        <IpAddr Cur=\"192.0.2.7\" Def=\"192.0.2.1\"/>\n"
    "    </Lan0>\n"
    "</NetWork>\n";

class DeviceExchangeTest : public ExchangeTest {
 protected:
  DeviceExchangeTest() {
    writeBoth(kDevice);
    device.write(kPreset, kFormerPresets);
    device.write("/cfg1/preset_cfg.xml", kFormerPresets);
  }
};

TEST_F(DeviceExchangeTest, ParametersNetworkAndPresetsAreExported) {
  EXPECT_EQ(run({"export", "parameters", "network", "presets"}), (ToolRun{0, R"({
  "version": 1,
  "parameters": {
    "System": {"Language": "English", "Rtsp": 554}
  },
  "network": {
    "hostname": "gate",
    "cards": {
      "Lan0": {"enable": true, "speed": "100M", "ipAddr": "192.0.2.7"}
    }
  },
  "presets": [
    {"id": 0, "description": "Home", "pan": 0, "tilt": 0, "zoom": 0, "focus": 0, "focusMode": 0},
    {"id": 3, "description": "Door", "pan": -5, "tilt": 1, "zoom": 2, "focus": 3, "focusMode": 1}
  ]
}
)",
                                                                          ""}));
}

TEST_F(DeviceExchangeTest, ParametersNetworkAndPresetsAreImported) {
  const ToolRun result = import(R"({"version": 1,
      "parameters": {"System": {"Language": "German", "Rtsp": 8554}},
      "network": {"hostname": "door", "cards": {"Lan0": {"enable": false, "speed": "10M"}}},
      "presets": [{"id": 128, "description": "New", "zoom": 9}, {"id": 0, "pan": 4}]})");
  const std::string door =
      R"({"id":3,"description":"Door","pan":-5,"tilt":1,"zoom":2,"focus":3,"focusMode":1})";
  const std::string added =
      R"({"id":128,"description":"New","pan":0,"tilt":0,"zoom":9,"focus":0,"focusMode":0})";
  const auto row = [&](std::string place, std::string before, const std::string& after) {
    place.resize(28, ' ');
    before.resize(door.size() + 2, ' ');
    return place + before + after + "\n";
  };
  EXPECT_EQ(
      result.out,
      row("PLACE", "BEFORE", "AFTER") + row("parameters.System.Language", "English", "German") +
          row("parameters.System.Rtsp", "554", "8554") + row("network.hostname", "gate", "door") +
          row("network.cards.Lan0.enable", "yes", "no") +
          row("network.cards.Lan0.speed", "100M", "10M") + row("presets[0].pan", "0", "4") +
          row("presets[3]", door, "-") + row("presets[128]", "-", added));
  EXPECT_THAT(result.err, testing::HasSubstr("[language-missing]"));
  std::string expected = with(kDevice, "Cur=\"English\"", "Cur=\"German\"");
  expected = with(expected, "Cur=\"554\"", "Cur=\"8554\"");
  expected = with(expected, "\"gate\"", "\"door\"");
  expected = with(expected, "<Enable Cur=\"On\"", "<Enable Cur=\"Off\"");
  EXPECT_EQ(device.read(kBusiness), with(expected, "<Speed Cur=\"100M\"", "<Speed Cur=\"10M\""));
  EXPECT_EQ(device.read(kBusinessBackup), device.read(kBusiness));
  EXPECT_EQ(device.read(kPreset),
            "<PresetCfg>\n"
            "    <preset Id=\"0\" Description=\"Home\" PanPos=\"4\" TiltPos=\"0\" ZoomPos=\"0\" "
            "FocusPos=\"0\" FocusMode=\"0\"/>\n"
            "    <preset Id=\"128\" Description=\"New\" PanPos=\"0\" TiltPos=\"0\" ZoomPos=\"9\" "
            "FocusPos=\"0\" FocusMode=\"0\"/>\n"
            "</PresetCfg>\n");
}

TEST_F(DeviceExchangeTest, FaultsOfParametersNetworkAndPresetsAreReported) {
  expectFaults(
      R"({"version": 1,
      "parameters": {"System": {"Language": "Germ", "Rtsp": 70000, "Rts": 1}, "Sys": {}},
      "network": {"hostname": "-", "cards": {"Lan0": {"enable": "On", "speed": "2500M",
                  "ipAddr": "192.0.2.700", "mtu": 1500}, "Lan": {}}},
      "presets": [{"id": 129}, {"id": 0, "description": 5}, {"id": 0}, {}]})",
      {"parameters.Sys: there is no such member",
       "parameters.System.Rts: there is no such member; did you mean 'Rtsp'?",
       "parameters.System.Language: 'Germ' is only a part of one of 'English,German'; the nearest "
       "permitted is 'German'; '--force' sets it anyway",
       "parameters.System.Rtsp: 70000 is outside 1..65535; the nearest permitted is 65535",
       "network.hostname: '-' has a label that begins or ends with a hyphen; '--force' sets it "
       "anyway",
       "network.cards.Lan: there is no such member; did you mean 'Lan0'?",
       "network.cards.Lan0.mtu: there is no such member",
       "network.cards.Lan0.enable: it must be true or false, not \"On\"",
       "network.cards.Lan0.speed: it must be one of 10M, 100M, 1000M",
       "network.cards.Lan0.ipAddr: '192.0.2.700' is not of the form 192.0.2.1; '--force' sets it "
       "anyway",
       "presets[0].id: 129 is outside 0..128; the nearest permitted is 128",
       "presets[1].description: it must be a text, not 5",
       "presets[2].id: there is another one with this id", "presets[3].id: it is missing"});
  EXPECT_EQ(device.read(kBusiness), kDevice);
  EXPECT_EQ(device.read(kPreset), kFormerPresets);
}

TEST_F(DeviceExchangeTest, MtuIsCheckedAgainstTheLimitsOfTheFile) {
  const auto cardWith = [](const std::string& limits) {
    return with(kDevice, "        <IpAddr",
                "        <MTU Cur=\"1500\"" + limits + "/>\n        <IpAddr");
  };
  const auto documentWith = [](const std::string& mtu) {
    return R"({"version": 1, "network": {"cards": {"Lan0": {"mtu": )" + mtu + "}}}}";
  };
  writeBoth(cardWith(" Min=\"576\" Max=\"2304\""));
  expectFaults(documentWith("2305"), {"network.cards.Lan0.mtu: 2305 is outside 576..2304; the "
                                      "nearest permitted is 2304; '--force' sets it anyway"});
  EXPECT_EQ(import(documentWith("576")).status, 0);
  writeBoth(cardWith(""));
  expectFaults(documentWith("9217"), {"network.cards.Lan0.mtu: 9217 is outside 68..9216; the "
                                      "nearest permitted is 9216; '--force' sets it anyway"});
  EXPECT_EQ(import(documentWith("9216")).status, 0);
}

TEST_F(DeviceExchangeTest, NothingIsWrittenWhereOneOfTheFilesCannotBe) {
  std::string document = with(exported({"live.srt"}), "9001", "9002");
  document =
      with(document, "\"version\": 1,",
           "\"version\": 1, \"parameters\": {\"System\": {\"Rtsp\": 8554}}, \"presets\": [],");
  device.remove("/cfg1/business_param.xml");
  device.makeDirectory("/cfg1/business_param.xml");
  EXPECT_EQ(
      import(document),
      (ToolRun{1, "",
               "camcfg: import: cannot write /cfg1/business_param.xml: it is not a regular file; "
               "move it away\n"}));
  expectBoth(kMedia);
  EXPECT_EQ(device.read(kBusiness), kDevice);
  EXPECT_EQ(device.read(kPreset), kFormerPresets);
}

TEST_F(DeviceExchangeTest, NothingIsWrittenWhereOneOfTheFilesWouldNotBeWhole) {
  const std::string padded = kDevice + ("\n<!--" + std::string(8000, 'x') + "-->");
  writeBoth(padded);
  std::string document = with(exported({"live.srt"}), "9001", "9002");
  document = with(document, "\"version\": 1,",
                  "\"version\": 1, \"parameters\": {\"System\": {\"Rtsp\": 8554}}, \"network\": "
                  "{\"hostname\": \"" +
                      std::string(60, 'h') + "\"},");
  device.write("/document.json", document);
  const auto atMost = [&] {
    const rlimit limit{padded.size() + 30, padded.size() + 30};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
  };
  const std::vector<std::string> words = {"import", device.hostPath() + "/document.json"};
  EXPECT_EQ(run(words, atMost), (ToolRun{1, "",
                                         "camcfg: import: network.hostname: the change is not in "
                                         "/cfg0/business_param.xml; nothing was changed\n"}));
  expectBoth(kMedia);
  EXPECT_EQ(device.read(kBusiness), padded);
  EXPECT_EQ(device.read(kBusinessBackup), padded);
  EXPECT_THAT(run({"import", device.hostPath() + "/document.json", "--json"}, atMost).out,
              testing::EndsWith("  \"written\": [],\n"
                                "  \"notWritten\": [\n"
                                "    \"live.srt\",\n"
                                "    \"parameters\",\n"
                                "    \"network.hostname\"\n"
                                "  ]\n"
                                "}\n"));
}

TEST_F(SampleTest, ComesBackWholeFromItsExport) {
  const std::string document = run({"export"}).out;
  device.write("/document.json", document);
  const std::string file = device.hostPath() + "/document.json";
  EXPECT_EQ(run({"import", file}), (ToolRun{0, "nothing differs from the device\n", ""}));

  device.write("/other.json",
               with(with(with(document, "9001", "9002"), "\"pan\": -4200", "\"pan\": 1"),
                    "\"Rtsp\": 554", "\"Rtsp\": 8554"));
  ASSERT_EQ(run({"import", device.hostPath() + "/other.json"}).status, 0);
  EXPECT_NE(run({"export"}).out, document);
  ASSERT_EQ(run({"import", file}).status, 0);
  EXPECT_EQ(run({"export"}).out, document);
  for (const char* name : {"business_param.xml", "mpp_cfg.xml", "preset_cfg.xml"}) {
    const std::string factory = device.read(std::string("/app/resource/defcfg/") + name);
    EXPECT_EQ(device.read(std::string("/cfg0/") + name), factory) << name;
    EXPECT_EQ(device.read(std::string("/cfg1/") + name), factory) << name;
  }
}

}  // namespace
}  // namespace camcfg::tests
