#include <sys/stat.h>
#include <unistd.h>

#include "tool/json_in.h"
#include "tool/lint/cases.h"
#include "tool/tool_test.h"

namespace camcfg::tests {
namespace {

constexpr char kFaulty[] =
    "\xef\xbb\xbf<Texts>\r\n"
    "  <Menu  Val=\"a\"/>\r\n"
    "  <Live val=\"b\"/>\r\n"
    "  <Empty/>\r\n"
    "</Texts>\r\n";
constexpr char kRight[] =
    "<Texts>\r\n"
    "  <Menu Val=\"a\"/>\r\n"
    "  <Live Val=\"b\"/>\r\n"
    "  <Empty/>\r\n"
    "</Texts>\r\n";
constexpr char kFixed[] =
    "x.xml:1: fixed: the byte order mark is gone [byte-order-mark]\n"
    "x.xml:2: fixed: needless white space is gone from 1 place [extra-space]\n"
    "x.xml:3: fixed: \"val\" is now \"Val\" [attribute-case]\n";
constexpr char kLeft[] = "x.xml:4: warning: Empty has no \"Val\" [text-missing]\n";
constexpr char kParameters[] = "business_param.xml";

class LintFixTest : public ToolTest {
 protected:
  LintFixTest() { host.write("/x.xml", kFaulty); }

  ToolRun lint(std::vector<std::string> arguments, const std::string& input = "") const {
    host.write("/input", input);
    arguments.insert(arguments.begin(), "lint");
    return runCamcfg(arguments, [this] {
      if (chdir(host.hostPath().c_str()) != 0) _exit(99);
      if (freopen("input", "r", stdin) == nullptr) _exit(99);
    });
  }

  mode_t modeOf(const std::string& path) const {
    struct stat status {};
    EXPECT_EQ(lstat((host.hostPath() + path).c_str(), &status), 0);
    return status.st_mode;
  }

  testkit::DeviceRoot host{testkit::DeviceRoot::StayOut};
};

TEST_F(LintFixTest, FileIsPutRightAndTheRestReported) {
  EXPECT_EQ(lint({"--fix", "x.xml"}), (ToolRun{0, std::string(kFixed) + kLeft, ""}));
  EXPECT_EQ(host.read("/x.xml"), kRight);
  EXPECT_EQ(lint({"--fix", "x.xml"}), (ToolRun{0, kLeft, ""}));
  EXPECT_EQ(lint({"--fix", "--strict", "x.xml"}).status, 1);
}

TEST_F(LintFixTest, DryRunShowsTheLinesAndWritesNothing) {
  EXPECT_EQ(lint({"--fix", "--dry-run", "x.xml"}),
            (ToolRun{0,
                     std::string("--- x.xml\n+++ x.xml\n@@ -1,3 +1,3 @@\n"
                                 "-\xef\xbb\xbf<Texts>\\x0d\n"
                                 "-  <Menu  Val=\"a\"/>\\x0d\n"
                                 "-  <Live val=\"b\"/>\\x0d\n"
                                 "+<Texts>\\x0d\n"
                                 "+  <Menu Val=\"a\"/>\\x0d\n"
                                 "+  <Live Val=\"b\"/>\\x0d\n") +
                         kFixed + kLeft + "nothing was written\n",
                     ""}));
  EXPECT_EQ(host.read("/x.xml"), kFaulty);
}

TEST_F(LintFixTest, PermissionsAndLinksStay) {
  ASSERT_EQ(chmod((host.hostPath() + "/x.xml").c_str(), 0640), 0);
  ASSERT_EQ(symlink("x.xml", (host.hostPath() + "/link.xml").c_str()), 0);
  EXPECT_EQ(lint({"--fix", "link.xml"}).status, 0);
  EXPECT_EQ(host.read("/x.xml"), kRight);
  EXPECT_EQ(modeOf("/x.xml") & 07777U, 0640U);
  EXPECT_TRUE(S_ISLNK(modeOf("/link.xml")));
}

TEST_F(LintFixTest, StandardInputBecomesStandardOutput) {
  EXPECT_EQ(lint({"--fix", "-"}, kFaulty),
            (ToolRun{0, kRight,
                     "camcfg: lint: -:1: the byte order mark is gone [byte-order-mark]\n"
                     "camcfg: lint: -:2: needless white space is gone from 1 place [extra-space]\n"
                     "camcfg: lint: -:3: \"val\" is now \"Val\" [attribute-case]\n"
                     "camcfg: lint: -:4: Empty has no \"Val\" [text-missing]\n"}));
  EXPECT_EQ(lint({"--fix", "-"}, "<Texts>  \n").out, "<Texts>  \n");
  EXPECT_EQ(lint({"--fix", "-", "x.xml"}),
            (ToolRun{2, "", "camcfg: lint: --fix: - cannot be combined with other files\n"}));
}

TEST_F(LintFixTest, JsonHasWhatWasFixedWithTheRest) {
  const tool::Json answer = jsonIn(lint({"--json", "--fix", "x.xml"}).out);
  EXPECT_EQ(answer["fixed"].size(), 3U);
  EXPECT_EQ(answer["fixed"][2].dump(),
            R"({"file":"x.xml","line":3,"rule":"attribute-case","text":"\"val\" is now \"Val\""})");
  EXPECT_EQ(answer["findings"].size(), 1U);
}

TEST_F(LintFixTest, RuleThatIsOffIsNotPutRight) {
  lint({"--fix", "--rule", "extra-space=off", "--rule", "byte-order-mark=off", "x.xml"});
  EXPECT_EQ(host.read("/x.xml"), with(kFaulty, "val=", "Val="));
}

TEST_F(LintFixTest, FileThatIsNotWellFormedStays) {
  host.write("/x.xml", "\xef\xbb\xbf<Texts>  \n");
  EXPECT_EQ(lint({"--fix", "x.xml"}).status, 1);
  EXPECT_EQ(host.read("/x.xml"), "\xef\xbb\xbf<Texts>  \n");
}

TEST_F(LintFixTest, FileThatCannotBeWrittenIsRefused) {
  ASSERT_EQ(mkfifo((host.hostPath() + "/pipe").c_str(), 0600), 0);
  const ToolRun result = lint({"--fix", "/dev/stdin"}, kFaulty);
  EXPECT_EQ(result.status, 0) << "a link to a file: " << result.err;
  EXPECT_EQ(host.read("/input"), kRight);
  const ToolRun pipe = runCamcfg({"lint", "--fix", "/dev/stdin"}, [] {
    int ends[2];
    if (::pipe(ends) != 0 || write(ends[1], kFaulty, sizeof kFaulty - 1) < 0) _exit(99);
    close(ends[1]);
    dup2(ends[0], STDIN_FILENO);
  });
  EXPECT_EQ(pipe, (ToolRun{1, "", "camcfg: lint: /dev/stdin: not a file to be written to\n"}));
}

TEST_F(LintFixTest, OptionsThatMakeNoSenseTogetherAreRefused) {
  EXPECT_EQ(lint({"--dry-run", "x.xml"}),
            (ToolRun{2, "", "camcfg: lint: --dry-run is of use with --fix only\n"}));
  EXPECT_EQ(lint({"--rules", "--fix"}),
            (ToolRun{2, "", "camcfg: lint: --rules cannot be combined with --fix\n"}));
}

TEST_F(LintFixTest, SecretsAreNotInWhatWouldChange) {
  host.write("/x.xml",
             with(with(kCleanMedia, "username=\"me\" password=", "username=\"me\"  Password="),
                  "rtmp://192.0.2.1/a", "rtmp://me:topsecret@192.0.2.1/a"));
  const ToolRun result = lint({"--fix", "--dry-run", "x.xml"});
  EXPECT_THAT(result.out, testing::HasSubstr("+        <Target"));
  EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("secret")));
}

// The main copies of a device.
class LintFixDeviceTest : public ToolTest {
 protected:
  LintFixDeviceTest() {
    device.copyFromHost(CAMCFG_RESOURCE_DIR, "/app/resource");
    for (const std::string directory : {"/cfg0/", "/cfg1/"})
      for (const std::string name : {"business_param.xml", "mpp_cfg.xml", "preset_cfg.xml"})
        device.write(directory + name, device.read("/app/resource/defcfg/" + name));
  }
};

std::string crLf(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.insert(at, 1, '\r');
  return text;
}

TEST_F(LintFixDeviceTest, BothCopiesAreWrittenByteForByteAndTheChangeIsKept) {
  const std::string sound = device.read(std::string("/app/resource/defcfg/") + kParameters);
  const std::string damaged = crLf(with(sound, "<Rtsp Cur=", "<Rtsp cur="));
  for (const std::string directory : {"/cfg0/", "/cfg1/"})
    device.write(directory + kParameters, damaged);
  const ToolRun rehearsal = run({"lint", "--fix", "--dry-run"});
  EXPECT_THAT(rehearsal.out, testing::HasSubstr("nothing was written"));
  EXPECT_EQ(device.read(std::string("/cfg0/") + kParameters), damaged);
  const ToolRun result = run({"lint", "--fix"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const std::string directory : {"/cfg0/", "/cfg1/"})
    EXPECT_EQ(device.read(directory + kParameters), crLf(sound));
  EXPECT_THAT(run({"history"}).out, testing::HasSubstr("lint --fix"));
  EXPECT_EQ(run({"undo"}).status, 0);
  EXPECT_EQ(device.read(std::string("/cfg0/") + kParameters), damaged);
}

TEST_F(LintFixDeviceTest, ErrorThatComesToLightIsReportedAndNotRefused) {
  const std::string sound = device.read(std::string("/app/resource/defcfg/") + kParameters);
  const std::string fault = with(sound, "<Rtsp Cur=\"554\"", "<Rtsp Cur=\"70000\"");
  for (const std::string directory : {"/cfg0/", "/cfg1/"})
    device.write(directory + kParameters, with(fault, "<Rtsp Cur=", "<Rtsp cur="));
  const ToolRun result = run({"lint", "--fix"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(result.out, testing::HasSubstr("[outside-limits]"));
  EXPECT_EQ(device.read(std::string("/cfg0/") + kParameters), fault);
}

TEST_F(LintFixDeviceTest, TextsArePartOfTheFirmware) {
  const std::string path = "/app/resource/language/Own.xml";
  device.write(path, kFaulty);
  EXPECT_THAT(run({"lint", "--fix"}).out, testing::HasSubstr(path + ":3: error: Live: \"val\""));
  EXPECT_EQ(device.read(path), kFaulty);
}

}  // namespace
}  // namespace camcfg::tests
