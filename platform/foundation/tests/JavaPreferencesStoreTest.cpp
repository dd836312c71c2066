/*
 * Checks a preferences store that keeps each node as a prefs.xml below a root folder, in the
 * format and folder naming a JVM uses. The fixture supplies a temporary root; tests plant a node
 * with writeNode, act through the store, and look at the outcome through the store or as raw text
 * with readNode. Folder naming is tested on its own, without files. The last test wraps the store
 * in UserDefaults to cover the conversion of stored text to numbers and booleans.
 */
#include "platform/foundation/JavaPreferencesStore.h"

#include "platform/foundation/PreferencesNodeName.h"
#include "platform/foundation/UserDefaults.h"
#include "testsupport/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using platform::foundation::JavaPreferencesStore;
using platform::foundation::UserDefaults;

namespace {

class JavaPreferences : public testing::Test {
protected:
    void SetUp() override { root_ = folder_.path(); }

    // An empty relative path addresses the root node, giving root_/prefs.xml. The stream is a
    // temporary, so it is closed at the end of the statement and the text is on disk before a
    // store looks for it. An existing file is replaced.
    void writeNode(const std::filesystem::path& relative, const std::string& xml) {
        std::filesystem::create_directories(root_ / relative);
        std::ofstream(root_ / relative / "prefs.xml") << xml;
    }

    // A missing file gives an empty string, the same as an empty file.
    std::string readNode(const std::filesystem::path& relative) {
        std::ifstream stream(root_ / relative / "prefs.xml");
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    testsupport::TemporaryFolder folder_{"user-defaults"};

    std::filesystem::path root_;
};

// What a JVM wrote for Preferences.userRoot().node("/com/example/app/JVMOptions").
const char* const javaWrittenNode = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!DOCTYPE map SYSTEM "http://java.sun.com/dtd/preferences.dtd">
<map MAP_XML_VERSION="1.0">
  <entry key="Xss" value="-Xss2m &amp; &lt;x&gt; &quot;q&quot; 'a'&#10;line"/>
  <entry key="ü" value="v"/>
</map>)";

TEST_F(JavaPreferences, ReadsANodeThatJavaWrote) {
    writeNode("com/example/app/JVMOptions", javaWrittenNode);
    // The trailing slash in the node name must make no difference to the node found.
    auto entries =
        JavaPreferencesStore("com.example.app", root_).node("/com/example/app/JVMOptions/");
    ASSERT_TRUE(entries);
    // Comparing the whole map also shows that no extra entry appears. The entities are decoded,
    // and &#10; becomes a real line break.
    EXPECT_EQ(*entries,
              (JavaPreferencesStore::Entries{{"Xss", "-Xss2m & <x> \"q\" 'a'\nline"}, {"ü", "v"}}));
}

// The folder names below are the ones a JVM created for these node names.
TEST(PreferencesNodeDirectory, EncodesNamesLikeJava) {
    const std::filesystem::path root = "/r";
    // Encoding works on one path element at a time: in the second case only my.app changes,
    // because of its dot, while com, example and JVMOptions stay readable. A trailing slash adds
    // no folder, and "/" is the root itself.
    const std::pair<const char*, const char*> cases[] = {
        {"/com/example/app", "/r/com/example/app"},
        {"/com/example/my.app/JVMOptions/", "/r/com/example/_!'0!e@!u!'%!c!\"w/JVMOptions"},
        {"/a_b/Ä/x.y/ab", "/r/_!'%!|w\"i/_!:@=/_!(g!.g\"5/ab"},
        {"/", "/r"},
    };
    for (const auto& [node, directory] : cases) {
        EXPECT_EQ(platform::foundation::preferencesNodeDirectory(root, node),
                  std::filesystem::path(directory))
            << node;
    }
    // An empty element or a missing leading slash gives no directory at all.
    EXPECT_FALSE(platform::foundation::preferencesNodeDirectory(root, "/com//app"));
    EXPECT_FALSE(platform::foundation::preferencesNodeDirectory(root, "relative"));
}

TEST_F(JavaPreferences, SetStringKeepsOtherEntriesAndReadsBack) {
    // The dots of the application name become folder levels, so this is the node of
    // com.example.app.
    writeNode("com/example/app", javaWrittenNode);
    JavaPreferencesStore defaults("com.example.app", root_);
    ASSERT_TRUE(defaults.setString("AppleWindowTabbingMode", "manual"));
    // The value holds characters with a meaning in XML, and a tab, which an XML parser would turn
    // into a space if it stood unescaped in an attribute.
    ASSERT_TRUE(defaults.setString("Xss", "a\"b<&>\tc"));
    EXPECT_EQ(defaults.string("AppleWindowTabbingMode"), "manual");
    EXPECT_EQ(defaults.string("Xss"), "a\"b<&>\tc");
    EXPECT_EQ(defaults.string("ü"), "v");
    EXPECT_NE(readNode("com/example/app").find("<!DOCTYPE map SYSTEM"), std::string::npos);
}

TEST_F(JavaPreferences, CreatesTheNodeWhenAbsent) {
    JavaPreferencesStore defaults("org.sample", root_);
    // A node without a file reads as having no value; the write that follows has to create both
    // folders and the file.
    EXPECT_FALSE(defaults.string("key"));
    ASSERT_TRUE(defaults.setString("key", "value"));
    EXPECT_EQ(defaults.string("key"), "value");
    EXPECT_TRUE(std::filesystem::exists(root_ / "org" / "sample" / "prefs.xml"));
}

TEST_F(JavaPreferences, FileThatIsNotPreferencesXmlIsAbsentAndNeverOverwritten) {
    // In order: an entry without a value, an unknown entity, an unclosed map, another root
    // element, an unclosed attribute and two root elements follow the plain text.
    const char* const faults[] = {
        "not xml at all",
        "<map><entry key=\"a\"/></map>",
        "<map><entry key=\"a\" value=\"&bogus;\"/></map>",
        "<map><entry key=\"a\" value=\"b\"/>",
        "<other><entry key=\"a\" value=\"b\"/></other>",
        "<map><entry key=\"a\" value=\"b></map>",
        "<map/><map/>",
    };
    JavaPreferencesStore defaults("com.broken", root_);
    for (const char* fault : faults) {
        writeNode("com/broken", fault);
        EXPECT_FALSE(defaults.node("/com/broken")) << fault;
        // The write must be refused, because replacing a file that cannot be parsed would lose its
        // contents. The comparison below proves the text is unchanged.
        EXPECT_FALSE(defaults.setString("k", "v")) << fault;
        EXPECT_EQ(readNode("com/broken"), fault);
    }
}

TEST_F(JavaPreferences, GlobalDomainIsTheRootNode) {
    writeNode("", "<map><entry key=\"AppleInterfaceStyle\" value=\"Dark\"/></map>");
    EXPECT_EQ(JavaPreferencesStore::global(root_).string("AppleInterfaceStyle"), "Dark");
}

// The launcher and the bridge read the same store through the same typed reads.
TEST_F(JavaPreferences, TypedReadsConvertTheStoredText) {
    writeNode("com/example/app", R"(<map><entry key="size" value=" 12abc"/>
        <entry key="on" value="YES"/><entry key="off" value="0x1"/>
        <entry key="ratio" value="2.5e0"/></map>)");
    const UserDefaults defaults(std::make_shared<JavaPreferencesStore>("com.example.app", root_));
    // Number reading skips the leading blank and stops at the first character that is no digit, so
    // " 12abc" gives 12.
    EXPECT_EQ(defaults.integerForKey("size"), 12);
    EXPECT_EQ(defaults.stringForKey("size"), " 12abc");
    EXPECT_TRUE(defaults.boolForKey("on"));
    // "0x1" is not read as hexadecimal one.
    EXPECT_FALSE(defaults.boolForKey("off"));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("ratio"), 2.5);
    EXPECT_EQ(defaults.stringForKey("absent"), std::nullopt);
    // A missing key is distinguishable from a stored value only in the string read; the integer
    // read gives 0.
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_FALSE(UserDefaults().boolForKey("on"));
}

} // namespace
