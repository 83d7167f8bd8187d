#include <camcfg/livemedia.h>

#include "base/outcome.h"
#include "cli/answer.h"
#include "media/media.h"
#include "support/device_test.h"
#include "tool/json_in.h"
#include "tool/media_tool_test.h"

namespace camcfg::tests {
namespace {

class LiveTest : public MediaToolTest {};

TEST_F(LiveTest, WebsocketSessionsAreListed) {
  EXPECT_EQ(run({"live", "websocket"}), (ToolRun{0, "ID  NAME\n7   listen\n", ""}));
}

TEST_F(LiveTest, RtspSessionsAreListedWithTheirChannels) {
  EXPECT_EQ(run({"live", "rtsp"}),
            (ToolRun{0, "NAME   CHANNELS\nlive   0 video, 7 audio\nempty  -\n", ""}));
}

TEST_F(LiveTest, RtmpTargetsAreListedWithTheirPasswordsMasked) {
  EXPECT_EQ(run({"live", "rtmp"}),
            (ToolRun{0,
                     "ID  ENABLED  URL                            USER  PASSWORD  VIDEO  AUDIO\n"
                     "0   yes      rtmp://u:********@192.0.2.1/a  me    ********  0      -\n"
                     "1   no       rtmp://192.0.2.2/b                             -      -\n",
                     ""}));
}

TEST_F(LiveTest, RtmpPasswordsAreShownOnRequest) {
  EXPECT_EQ(run({"live", "rtmp", "--show-secrets"}),
            (ToolRun{0,
                     "ID  ENABLED  URL                     USER  PASSWORD  VIDEO  AUDIO\n"
                     "0   yes      rtmp://u:p@192.0.2.1/a  me    secret    0      -\n"
                     "1   no       rtmp://192.0.2.2/b                      -      -\n",
                     ""}));
}

TEST_F(LiveTest, NdiInstancesAreListed) {
  EXPECT_EQ(
      run({"live", "ndi"}),
      (ToolRun{0,
               "ID  ENABLED  NAME  GROUP   MAIN  SUB  AUDIO  DISCOVERY  SERVER     MULTICAST  "
               "ADDRESS                  TTL\n"
               "0   yes      One   public  0     -    -      yes        192.0.2.3  no         "
               "239.255.0.0/255.255.0.0  4\n",
               ""}));
}

TEST_F(LiveTest, SrtInstancesAreListedWithTheirStreamsAndPasswordsMasked) {
  EXPECT_EQ(
      run({"live", "srt"}),
      (ToolRun{0,
               "ID  MODE      HOST         PORT  AES  PASSWORD  LATENCY  STREAMS\n"
               "0   listener  -            9000  0              120      program (0, 7; default), "
               "quiet (-)\n"
               "1   caller    example.com  9001  1    ********  20       -\n",
               ""}));
}

class MaskingTest : public MediaToolTest, public testing::WithParamInterface<const char*> {};

TEST_P(MaskingTest, HoldsInJsonUnlessSecretsAreAskedFor) {
  const std::string masked = run({"live", GetParam(), "--json"}).out;
  EXPECT_THAT(masked, testing::HasSubstr("\"password\": \"********\""));
  EXPECT_THAT(masked, testing::HasSubstr("\"password\": \"\""));
  EXPECT_THAT(masked, testing::Not(testing::HasSubstr("secret")));
  EXPECT_THAT(run({"live", GetParam(), "--json", "--show-secrets"}).out,
              testing::HasSubstr("\"password\": \"secret\""));
}

INSTANTIATE_TEST_SUITE_P(Services, MaskingTest, testing::Values("rtmp", "srt"));

struct Record {
  const char* service;
  std::size_t index;
  const char* json;
};
void PrintTo(const Record& record, std::ostream* out) {
  *out << record.service;
}

class LiveJsonTest : public MediaToolTest, public testing::WithParamInterface<Record> {};

TEST_P(LiveJsonTest, HoldsTheWholeRecord) {
  const Record& record = GetParam();
  const auto sessions = jsonIn(run({"live", record.service, "--json"}).out);
  EXPECT_EQ(sessions.at(record.index).dump(), record.json);
}

INSTANTIATE_TEST_SUITE_P(
    Services, LiveJsonTest,
    testing::Values(
        Record{"websocket", 0, R"({"id":7,"name":"listen"})"},
        Record{"rtsp", 0,
               R"({"name":"live","channels":[{"id":0,"name":"video"},{"id":7,"name":"audio"}]})"},
        Record{"rtmp", 1,
               R"({"id":1,"enabled":false,"url":"rtmp://192.0.2.2/b","username":"",)"
               R"("password":"","video":null,"audio":null})"},
        Record{"ndi", 0,
               R"({"id":0,"enabled":true,"discoveryServerEnabled":true,)"
               R"("discoveryServer":"192.0.2.3","groupName":"public","mainStreamName":"One",)"
               R"("multicastEnabled":false,"multicastIp":"239.255.0.0",)"
               R"("multicastNetmask":"255.255.0.0","multicastTtl":4,"mainVideo":0,)"
               R"("subVideo":null,"audio":null})"},
        Record{"srt", 0,
               R"({"id":0,"mode":"listener","hostname":null,"port":9000,"aesMode":0,)"
               R"("password":"","latency":120,"streams":[{"id":"program","default":true,)"
               R"("channels":[0,7]},{"id":"quiet","default":false,"channels":[]}]})"}));

struct Fault {
  const char* service;
  const char* part;
  const char* other;
  const char* refusal;
  bool isOnly = false;  ///< there is no other entry
};
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.service;
}

class LiveFaultTest : public MediaToolTest, public testing::WithParamInterface<Fault> {};

TEST_P(LiveFaultTest, IsReportedWithItsPlaceAndTheReason) {
  giveWith(GetParam().part, GetParam().other);
  const ToolRun listed = run({"live", GetParam().service});
  EXPECT_EQ(listed.status, GetParam().isOnly ? 3 : 4);
  EXPECT_EQ(listed.out.empty(), GetParam().isOnly);
  EXPECT_EQ(listed.err, std::string("camcfg: live ") + GetParam().service + ": " +
                            (GetParam().isOnly ? "" : "left out: ") + GetParam().refusal + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Services, LiveFaultTest,
    testing::Values(
        Fault{"websocket", "Name=\"listen\"", "",
              "/cfg0/mpp_cfg.xml:21: Attr `Name` is required by <WEBSOCKET><Channel>", true},
        Fault{"rtsp", "<MediaGroup Name=\"empty\"", "<MediaGroup",
              "/cfg0/mpp_cfg.xml:28: Attr `Name` is required by <RTSP><MediaGroup>"},
        Fault{"rtmp", "url=\"rtmp://192.0.2.2/b\"", "",
              "/cfg0/mpp_cfg.xml:34: Attr `url` is required by <RTSP><MediaGroup>"},
        Fault{"ndi", "Type=\"MainVideo\"", "",
              "/cfg0/mpp_cfg.xml:37: Attr `Type` is required by <NDI><Session><Channel>", true},
        Fault{"srt", "Mode=\"Caller\"", "Mode=\"Shout\"",
              "/cfg0/mpp_cfg.xml:49: Bad srt mode = Shout, only allow {Listener, Caller}, skip "
              "instance"}));

TEST_F(LiveTest, MissingSectionIsUnusable) {
  give("<LiveMediaService/>");
  expectRefused({"live", "ndi"}, 3, "live ndi: /cfg0/mpp_cfg.xml has no <LiveMediaService><NDI>");
  give("<Stream/>");
  expectRefused({"live", "srt"}, 3, "live srt: /cfg0/mpp_cfg.xml has no <LiveMediaService>");
}

TEST(LiveInProcessTest, FailedLoadLeavesNoDocumentOpen) {
  const testkit::DeviceRoot device;
  device.write(kMpp, with(kMedia, "url=\"rtmp://192.0.2.2/b\"", ""));
  EXPECT_THROW(tool::media::loadEntries(tool::settings::rtmp()), tool::Refusal);
  EXPECT_EQ(g_LM_xmlDoc, nullptr);
  EXPECT_TRUE(isUnlocked(kMpp));
}

}  // namespace
}  // namespace camcfg::tests
