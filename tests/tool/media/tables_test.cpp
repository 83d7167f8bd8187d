#include <gmock/gmock.h>

#include <map>
#include <set>

#include "media/media.h"
#include "settings/secrets.h"
#include "settings/table.h"
#include "tool/media_tool_test.h"

namespace camcfg::tests {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using tool::Json;
using tool::settings::Kind;
using tool::settings::Setting;
using tool::settings::Table;

class TablesTest : public testing::TestWithParam<const Table*> {
 protected:
  const Table& table() const { return *GetParam(); }
};

void expectSound(const Table& table) {
  std::set<std::string> members;
  for (const Setting& setting : table.settings) {
    SCOPED_TRACE(setting.member);
    EXPECT_TRUE(members.insert(setting.member).second);
    EXPECT_STRNE(setting.help, "");
    EXPECT_EQ(setting.kind == Kind::Word, !setting.words.empty());
    if (setting.kind == Kind::Integer && setting.write == nullptr) {
      EXPECT_LT(setting.limits.least, setting.limits.most);
    }
    if (setting.inner != nullptr) expectSound(*setting.inner);
  }
  for (const char* named : {table.key, table.label})
    EXPECT_TRUE(named == nullptr || members.count(named) == 1U);
}

TEST_P(TablesTest, RowsAreComplete) {
  expectSound(table());
}

TEST_P(TablesTest, EveryEntryOfTheSampleSetComesBackAsItWasLoaded) {
  testkit::DeviceRoot device(testkit::DeviceRoot::StayOut);
  device.copyFromHost(CAMCFG_RESOURCE_DIR "/defcfg", "/cfg0");
  device.enter();
  const Json entries = tool::media::loadEntries(table());
  ASSERT_THAT(entries, testing::Not(IsEmpty()));
  ASSERT_EQ(table().calls.store(table(), entries), 0);
  EXPECT_EQ(tool::media::loadEntries(table()).dump(), entries.dump());
}

TEST_P(TablesTest, AnEntryWithoutItsKeyIsAFault) {
  tool::settings::Faults faults;
  const Json entries = Json::array({Json::object()});
  table().calls.read(table(), tool::settings::Node(entries, table().place, faults));
  ASSERT_THAT(faults, testing::Not(IsEmpty()));
  std::size_t required = 0;
  for (const Setting& setting : table().settings) required += setting.isOptional ? 0 : 1;
  EXPECT_EQ(faults.size(), required);
}

INSTANTIATE_TEST_SUITE_P(Sections, TablesTest, testing::ValuesIn(tool::settings::mediaTables()),
                         [](const auto& table) { return std::string(table.param->word); });

TEST(FormsTest, AttributesOfOneElementAreOnlyInItsForm) {
  const auto forms = formsOf(tool::settings::streamSources());
  ASSERT_EQ(forms.size(), 3U);
  std::vector<std::string> names;
  for (const auto& attribute : forms[1].attributes) names.emplace_back(attribute.name);
  EXPECT_STREQ(forms[1].name, "AI");
  EXPECT_THAT(names, ElementsAre("Id", "Name", "AiId", "Enabled"));
}

TEST(FormsTest, TypedChannelsAreElementsInsideTheEntry) {
  const auto forms = formsOf(tool::settings::rtmp());
  ASSERT_EQ(forms.front().children.size(), 1U);
  EXPECT_STREQ(forms.front().children.front().name, "Channel");
  EXPECT_THAT(channelTypesOf(tool::settings::ndi()),
              ElementsAre(testing::StrEq("MainVideo"), testing::StrEq("SubVideo"),
                          testing::StrEq("Audio")));
}

TEST(MasksTest, PasswordsAndKeysAreMaskedWhereverTheyAre) {
  const Json targets =
      Json::array({{{"url", "rtmp://user:secret@192.0.2.1/live?key=1"}, {"password", ""}}});
  EXPECT_EQ(withMaskedSecrets(targets, tool::settings::rtmp().settings).dump(),
            "[{\"url\":\"rtmp://user:********@192.0.2.1/live?********\",\"password\":\"\"}]");
  for (const auto& [url, masked] : std::map<std::string, std::string>{
           {"rtmp://h/app/key", "rtmp://h/app/********"},
           {"rtmp://h:1935/app/a/key?x=1", "rtmp://h:1935/app/********?********"},
           {"rtmp://u:p@h/app/key", "rtmp://u:********@h/app/********"},
           {"h/app/key", "h/app/********"},
           {"rtmp://h/app/", "rtmp://h/app/"},
           {"rtmp://h/app", "rtmp://h/app"},
           {"rtmp://h", "rtmp://h"},
           {"rtmp://h?key", "rtmp://h?********"},
           {"rtmp://u:@h/app?", "rtmp://u:@h/app?"},
           {"", ""}})
    EXPECT_EQ(tool::settings::maskedUrl(url), masked);
  const Json instances = Json::array({{{"password", "secret"}, {"port", 1}}});
  EXPECT_EQ(withoutSecrets(instances, tool::settings::srt().settings).dump(), "[{\"port\":1}]");
}

}  // namespace
}  // namespace camcfg::tests
