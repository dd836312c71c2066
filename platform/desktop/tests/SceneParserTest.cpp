/*
 * Tests how scene text becomes a Scene or an error. Accepted scenes are checked for their
 * sections, resolved element references and derived display geometry; malformed ones are table
 * cases that pair a JSON text with the exact message expected. One table calls parseScene, which
 * throws SceneError. The other goes through VirtualDesktop::fromFile, which returns an empty
 * desktop instead and puts the file's path in front of the message in loadError.
 */
#include "DesktopFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform::desktop;

TEST(SceneParser, SampleSceneLoadsEverySection) {
    Scene scene = loadSceneFile(DESKTOP_SAMPLE_SCENE);
    EXPECT_EQ(scene.displays.size(), 3u);
    EXPECT_EQ(scene.applications.size(), 2u);
    EXPECT_EQ(scene.windows.size(), 4u);
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(scene.keyboardLayout.has_value());
    EXPECT_TRUE(scene.keyboardLayout->hasDeadKey("acute"));
    EXPECT_EQ(scene.appearance, "NSAppearanceNameDarkAqua");
    EXPECT_EQ(scene.displays[0].display.visibleFrame, (Rect{{0, 0}, {1440, 875}}));
}

TEST(SceneParser, ElementReferencesResolveToTheNamedElement) {
    // Elements are numbered in the order they appear: the application is 0, the window 1 and the
    // button 2. The reference to "w" therefore resolves to node 1 of process 7.
    Scene scene = parseScene(R"({"applications": [{"pid": 7, "element": {
        "role": "AXApplication", "children": [
          {"role": "AXWindow", "identifier": "w"},
          {"role": "AXButton", "attributes": {"AXTarget": {"element": "w"},
                                               "AXList": [1, {"element": "w"}]}}]}}]})");
    const auto& button = scene.applications[0].elements[2];
    EXPECT_EQ(*button.attributes.find("AXTarget"), Value{ElementRef::inApplication(7, 1)});
    // Item 0 is the plain number 1, so the reference inside the list is at index 1.
    EXPECT_EQ(button.attributes.find("AXList")->as<ValueArray>().items[1],
              Value{ElementRef::inApplication(7, 1)});
}

TEST(SceneParser, DisplayWithoutVisibleFrameShowsItsWholeAreaInScreenCoordinates) {
    Scene scene = parseScene(R"({"displays": [
        {"id": 1, "bounds": [0, 0, 1000, 800]},
        {"id": 2, "bounds": [1000, 100, 500, 400]}]})");
    // Bounds measure y downwards from the top of display 1, screen coordinates upwards from its
    // bottom. Display 2 ends at 100 + 400 = 500 from the top, so its lower edge is at 800 - 500 =
    // 300.
    EXPECT_EQ(scene.displays[1].display.visibleFrame, (Rect{{1000, 300}, {500, 400}}));
    // The scene gives no pixel size, so the width of 500 is taken from the bounds.
    EXPECT_EQ(scene.displays[1].display.pixelsWide, 500u);
}

// An input and the full error text it must produce, without any file prefix. The pointers refer to
// string literals, which outlive the tests.
struct MalformedScene {
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of MalformedScene. Without it a failing case would be shown as raw bytes.
void PrintTo(const MalformedScene& c, std::ostream* out) {
    *out << c.message;
}

class SceneParserRejects : public ::testing::TestWithParam<MalformedScene> {};

TEST_P(SceneParserRejects, NamingThePlaceAndTheProblem) {
    try {
        parseScene(GetParam().json);
        // Reached only when the scene was accepted. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure.
        FAIL() << "accepted " << GetParam().json;
    } catch (const SceneError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Messages begin with the path to the offending value, with list positions counted from zero and
// keys joined by dots. An error at the root has no path, as the first case shows. A repeated
// display identifier is blamed on the later entry, displays[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneParserRejects,
    ::testing::Values(
        MalformedScene{R"([1])", "Expected to decode Scene but found an array instead."},
        MalformedScene{R"({"displays": [{"bounds": [0,0,1,1]}]})",
                       "displays[0]: No value associated with key \"id\"."},
        MalformedScene{R"({"displays": [{"id": 1, "bounds": [0,0,1]}]})",
                       "displays[0].bounds: expected an array of 4 numbers"},
        MalformedScene{
            R"({"displays": [{"id": 1, "bounds": [0,0,9,9]}, {"id": 1, "bounds": [0,0,9,9]}]})",
            "displays[1]: display 1 is listed twice"},
        MalformedScene{R"({"displays": [{"id": 1, "bounds": [0,0,9,9], "fill": "red"}]})",
                       "displays[0].fill: expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\""},
        MalformedScene{R"({"applications": [{"pid": -3}]})",
                       "applications[0].pid: a process identifier is positive"},
        MalformedScene{
            R"({"applications": [{"pid": 3, "element": {"role": "AXApplication",
                           "children": [{"attributes": {}}]}}]})",
            "applications[0].element.children[0]: No value associated with key \"role\"."},
        MalformedScene{R"({"applications": [{"pid": 3, "element": {"role": "R",
                           "attributes": {"AXValue": {"colour": 1}}}}]})",
                       "applications[0].element.attributes.AXValue: unknown value kind \"colour\"; "
                       "use url, point, size, rect, range, error, element or dictionary"},
        MalformedScene{R"({"applications": [{"pid": 3, "element": {"role": "R",
                           "attributes": {"AXLink": {"element": "nowhere"}}}}]})",
                       "applications[0].element.attributes.AXLink.element: no element of this "
                       "application has the identifier \"nowhere\""},
        MalformedScene{R"({"applications": [{"pid": 3, "element": {"role": "R",
                           "attributes": {"AXChildren": []}}}]})",
                       "applications[0].element.attributes.AXChildren: comes from the element's "
                       "role, identifier or children"},
        MalformedScene{R"({"applications": [{"pid": 3, "element": {"role": "R",
                           "settable": ["AXValue"]}}]})",
                       "applications[0].element.settable: \"AXValue\" is not one of the element's "
                       "attributes"},
        MalformedScene{R"({"keyboardLayout": {"keys": [{"code": 1, "option": {"dead": "x"}}]}})",
                       "keyboardLayout.keys[0].option.dead: no dead key \"x\" in deadKeys"},
        MalformedScene{R"({"userDefaults": {"k": {"element": "x"}}})",
                       "userDefaults.k.element: only attribute values can refer to elements"}));

// Repeats open and close around inner: "[", "1", "]" with depth 2 gives [[1]], and depth 0 gives
// inner alone. It loops instead of recursing, so the test's own stack use does not grow with
// depth.
std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(SceneParser, DeepTreesAreRejectedWithoutExhaustingTheStack) {
    // The text is well-formed JSON, so the depth of 5000 is what must be refused. Child elements
    // and plain values are nested in different ways, so each gets its own input.
    std::string deepElements =
        R"({"applications": [{"pid": 3, "element": )" +
        nested(R"({"role": "R", "children": [)", R"({"role": "leaf"})", "]}", 5000) + "}]}";
    EXPECT_THROW(parseScene(deepElements), SceneError);
    std::string deepValues = R"({"userDefaults": {"k": )" + nested("[", "1", "]", 5000) + "}}";
    EXPECT_THROW(parseScene(deepValues), SceneError);
}

// A separate class, because cases are attached to a suite by its name; sharing SceneParserRejects
// would run both tables through both tests.
class VirtualDesktopMalformedFile : public ::testing::TestWithParam<MalformedScene> {};

TEST_P(VirtualDesktopMalformedFile, LeavesAnEmptyDesktopAndNamesFileAndProblem) {
    // The process identifier keeps test processes that run at the same time from overwriting each
    // other's file. Cases within one process run one after another and can reuse the name.
    auto path = std::filesystem::temp_directory_path() /
                ("desktop-scene-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << GetParam().json;
    auto desktop = VirtualDesktop::fromFile(path.string());
    // The file is not needed after fromFile has returned; path is still used to build the expected
    // message.
    std::filesystem::remove(path);

    EXPECT_EQ(desktop->loadError(),
              "virtual desktop scene " + path.string() + ": " + GetParam().message);
    EXPECT_TRUE(desktop->displays().empty());
    // Process 501 exists in the sample scene, but no application was loaded here, so the query
    // gives an error instead of names.
    EXPECT_EQ(desktop->attributeNames(ElementRef::application(501)).error, AXError::CannotComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VirtualDesktopMalformedFile,
    ::testing::Values(
        MalformedScene{R"({"displays": 3})",
                       "displays: Expected to decode Array but found a number instead."},
        // Well-formed JSON whose number no double holds.
        MalformedScene{R"({"displays":[{"id":1,"bounds":[0,0,10,10],"pixels":[10,1E800]}]})",
                       "The given data was not valid JSON: number overflow parsing '1E800'"}));

TEST(VirtualDesktopLoading, MissingFileIsReportedTheSameWay) {
    // The failure comes from opening the file, before there is any JSON to parse, yet it is
    // reported through loadError with the same prefix.
    auto desktop = VirtualDesktop::fromFile("/nonexistent/scene.json");
    EXPECT_EQ(desktop->loadError(),
              "virtual desktop scene /nonexistent/scene.json: cannot be read (No such file or "
              "directory)");
}
